#pragma once
// A component on a camera's object that takes the camera's finished image. While one is
// enabled, the camera draws into a texture of its pixel size (the source) instead of its
// target, and the effect writes the image that goes on to the destination (the camera's
// target texture, or null for the screen), usually through Graphics::Blit. Several
// effects on one camera run in component order, each writing the next one's source.
// Headless the hooks run the same way, with the null renderer's textures, which hold no
// pixels.
//
// The first effect may give the texture the camera draws into (ImageTarget): its own, of
// the camera's pixel size with a depth buffer, which it then gets back as the source and
// may work on in place. Otherwise (null) the camera draws into a texture of the engine's,
// and the sources of the effects after the first have the depth the camera drew.
#include <glm/vec2.hpp>

namespace engine {

class RenderTexture;

class IImageEffect {
 public:
  virtual ~IImageEffect() = default;
  virtual void OnRenderImage(RenderTexture& source, RenderTexture* destination) = 0;
  virtual RenderTexture* ImageTarget(glm::ivec2 pixelSize) {
    (void)pixelSize;
    return nullptr;
  }
};

}  // namespace engine
