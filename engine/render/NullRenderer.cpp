#include "engine/render/NullRenderer.h"

#include <algorithm>

#include "engine/render/DrawOrder.h"
#include "engine/render/LineBatch.h"
#include "engine/render/Texture.h"

namespace engine {

NullRenderer::NullRenderer(glm::ivec2 native) : native_(glm::max(native, glm::ivec2(1))) {}

Image& NullRenderer::Screen() {
  glm::ivec2 s = ScreenSize();
  if (screen_.Width() != s.x || screen_.Height() != s.y) screen_ = Image(s.x, s.y, {0, 0, 0, 255});
  return screen_;
}

Image NullRenderer::ReadScreen() { return Screen(); }

void NullRenderer::Render(const RenderScene& scene, const std::vector<const CameraView*>& cameras) {
  stats_ = {stats_.frames + 1, 0, 0, 0, 0};
  // Nothing lives on a GPU here: forget dead resources, and their clear colours.
  for (uint64_t id : GpuResource::TakeReleased()) textureClear_.erase(id);
  Image& screen = Screen();
  const glm::ivec2 size = ScreenSize();
  for (const CameraView* cam : draw_order::SortCameras(cameras)) {
    glm::ivec2 target = cam->target ? glm::ivec2(cam->target->Width(), cam->target->Height()) : size;
    glm::ivec2 px = cam->PixelSize(target);
    auto lists = draw_order::Build(scene, *cam, float(px.x) / px.y);
    ++stats_.cameras;
    stats_.drawCalls += static_cast<int>(lists.opaque.size() + lists.transparent.size());
    for (const LineDraw& l : cam->lines)
      if (l.batch) stats_.lineSegments += static_cast<int>(l.batch->SegmentCount());
    if (cam->clear != ClearMode::SolidColor && cam->clear != ClearMode::Skybox) continue;
    Color c = cam->clear == ClearMode::Skybox ? settings.skyColor : cam->background;
    if (cam->target) {
      textureClear_[cam->target->ResourceId()] = c;
      continue;
    }
    Image::Pixel p = Image::ToPixel(c);
    p.a = 255;
    const int x0 = static_cast<int>(cam->viewport.x * size.x), y0 = static_cast<int>(cam->viewport.y * size.y);
    for (int y = 0; y < px.y; ++y)
      for (int x = 0; x < px.x; ++x) {
        int sx = x0 + x, sy = size.y - 1 - (y0 + y);
        if (sx >= 0 && sx < size.x && sy >= 0 && sy < size.y) screen.At(sx, sy) = p;
      }
  }
}

Image NullRenderer::ReadTexture(RenderTexture& texture) {
  auto it = textureClear_.find(texture.ResourceId());
  Image::Pixel p = it == textureClear_.end() ? Image::Pixel{0, 0, 0, 0} : Image::ToPixel(it->second);
  return Image(texture.Width(), texture.Height(), p);
}

}  // namespace engine
