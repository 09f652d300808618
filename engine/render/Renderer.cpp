/*
 * The base screen copy writes no pixels; it resizes the destination only when its size differs.
 */
#include "engine/render/Renderer.h"

#include "engine/render/Texture.h"

namespace engine {

void IRenderer::CopyScreen(RenderTexture& destination) {
  const glm::ivec2 size = ScreenSize();
  if (destination.Width() != size.x || destination.Height() != size.y) destination.Resize(size.x, size.y);
}

}  // namespace engine
