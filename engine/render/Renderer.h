#pragma once
#include <cstdint>
#include <optional>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/FrameTiming.h"
#include "engine/render/Image.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderResolution.h"
#include "engine/render/RenderScene.h"
#include "engine/render/ScreenPixels.h"

namespace engine {

class CubeRenderTexture;
class Material;
class RenderTexture;
class Texture;

struct RenderSettings {
  bool shadows = true;  // the quality switch: off draws no shadow map at all
  int shadowResolution = 2048;
  float shadowDistance = 60.0f;  // metres from the camera that shadows cover
  Color skyColor{0.45f, 0.62f, 0.82f, 1.0f};
  // Samples per pixel of the screen buffer (multisample anti-aliasing); 0 or 1
  // turns it off. Capped at what the device offers.
  int antiAliasing = 4;
};

// A piece of a blit: where it lands on the destination and what of the source it shows
// there, each a rectangle (x0, y0, x1, y1) in fractions of the whole, origin bottom-left.
struct BlitRect {
  glm::vec4 destination{0, 0, 1, 1};
  glm::vec4 source{0, 0, 1, 1};
};

struct RenderStats {
  uint64_t frames = 0;
  int cameras = 0;        // in the last frame
  int drawCalls = 0;      // scene draws in the last frame
  int shadowDraws = 0;    // shadow-map draws in the last frame
  int lineSegments = 0;   // in the last frame
};

// Draws frames. The screen is what cameras without a target draw into: a
// buffer of ScreenSize() pixels (the render resolution) that Present() scales
// to the window. Images read back have their rows from top to bottom.
class IRenderer {
 public:
  virtual ~IRenderer() = default;

  virtual bool Headless() const = 0;
  // The window's own size in pixels (a fixed size when there is no window).
  virtual glm::ivec2 NativeSize() const = 0;
  glm::ivec2 ScreenSize() const { return resolution.For(NativeSize()); }
  // The size overlay canvases draw at: ScreenSize() before the render scale. Below scale 1
  // the screen's picture is stretched onto a buffer of this size first, and the overlays
  // drawn there at its own pixels (their vertices stay in the screen's pixels).
  glm::ivec2 InterfaceSize() const { return resolution.Unscaled(NativeSize()); }
  // The buffer screen cameras and the overlay canvases draw into: ScreenSize() times
  // `screenScale`, in the screen's layout (a capture at a multiple supersamples the
  // same picture; nothing is laid out again).
  glm::ivec2 DrawSize() const { return ScreenSize() * screenScale; }
  // The largest width or height of a render buffer the device can draw into.
  virtual int MaxRenderBufferSize() const { return 16384; }

  // Draws the scene through each camera (render-texture cameras first, then
  // by depth).
  virtual void Render(const RenderScene& scene, const std::vector<const CameraView*>& cameras) = 0;
  virtual Image ReadScreen() = 0;
  virtual Image ReadTexture(RenderTexture& texture) = 0;
  // Draws the opaque items of `scene` into the six faces of `cube` as seen from `position`
  // (six 90-degree views, the sky colour behind, no shadows, no reflections), then builds the
  // cube's mip levels. Counted by CubemapRenders().
  virtual void RenderCubemap(const RenderScene& scene, glm::vec3 position, CubeRenderTexture& cube) = 0;
  uint64_t CubemapRenders() const { return cubemapRenders_; }
  // Draws `source` over the whole of `destination` (null: the screen) through
  // `material`, whose shader gets it as "_MainTex" and draws a quad whose corners are
  // at clip-space -1 and 1 (see Graphics::Blit); a null material copies.
  virtual void Blit(Texture& source, RenderTexture* destination, const Material* material) = 0;
  // The same over the given pieces of `destination` only; the rest of it stays as it was
  // (see Graphics::BlitRects).
  virtual void BlitRects(Texture& source, RenderTexture* destination, const Material* material,
                         const std::vector<BlitRect>& rects) = 0;
  // Copies the depth buffer of `source` into `destination`'s, or only `region` of it
  // (see Graphics::CopyDepth).
  virtual void CopyDepth(RenderTexture& source, RenderTexture& destination,
                         std::optional<PixelRect> region = std::nullopt) = 0;
  // Sets the colour of `region` of `target`; its depth stays (see Graphics::ClearColor).
  virtual void ClearColor(RenderTexture& target, const Color& color, const PixelRect& region) = 0;
  // Copies the screen as drawn so far into `destination`, which takes the screen's size.
  // Renderers without pixels copy nothing (the texture only takes the size).
  virtual void CopyScreen(RenderTexture& destination);
  // Puts the screen in the window.
  virtual void Present() = 0;

  // Whether this renderer measures the GPU's time per frame.
  virtual bool DeliversFrameTimings() const { return false; }
  // Collects the timings of frames the GPU has finished, without waiting.
  virtual void CaptureFrameTimings() {}
  // The newest finished frame's timing (incomplete before the first, and always
  // without GPU timings); the CPU time is filled in by Graphics.
  virtual FrameTiming LatestFrameTiming() const { return {}; }

  // Read-back of the screen without stalling: a request copies the screen as last
  // rendered (false when no copy can be started now), and the oldest finished copy is
  // taken later (false while none is ready), copied or lent (see ScreenPixels). Here
  // the copy is made at once.
  virtual bool RequestScreenRead() {
    Image img = ReadScreen();
    pendingRead_.width = img.Width();
    pendingRead_.height = img.Height();
    pendingRead_.bottomUp = false;
    pendingRead_.frame = stats_.frames;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(img.Data());
    pendingRead_.rgba.assign(bytes, bytes + static_cast<std::size_t>(img.Width()) * img.Height() * 4);
    hasPendingRead_ = true;
    return true;
  }
  // Read-backs are coming every few frames from now on (a recording starts): a renderer
  // may keep the screen ready for them. Each request says the same for the frames after it.
  virtual void ExpectScreenReads() {}
  virtual bool TakeScreenRead(ScreenPixels& out) {
    if (!hasPendingRead_) return false;
    std::swap(out, pendingRead_);
    hasPendingRead_ = false;
    return true;
  }

  RenderSettings settings;
  RenderResolution resolution;
  // 1 for frames that go to the window; a capture at a multiple sets it for one draw.
  // While it is above 1 the screen buffer drawn and read is a separate one of DrawSize().
  int screenScale = 1;
  const RenderStats& Stats() const {
    CompleteStats();
    return stats_;
  }

 protected:
  // Counts what the last frame left uncounted (a renderer that skips the work of frames
  // no one sees counts their draws only when they are asked for).
  virtual void CompleteStats() const {}
  mutable RenderStats stats_;
  uint64_t cubemapRenders_ = 0;

 private:
  ScreenPixels pendingRead_;
  bool hasPendingRead_ = false;
};

}  // namespace engine
