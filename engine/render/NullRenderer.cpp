/*
 * Stands in for a drawing renderer by counting draws and remembering clear colours. Render sorts
 * the cameras, counts or postpones their draws, and turns each screen clear into a pending
 * rectangle; clears of a target texture are kept as one colour per resource id. ReadScreen paints
 * the pending rectangles before it copies the screen, and CompleteStats adds the postponed counts.
 * Pending rectangles are in pixels of size_, the size at the last frame, so a change of size has
 * to discard them.
 */
#include "engine/render/NullRenderer.h"

#include <algorithm>

#include "engine/core/ScratchVectors.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/LineBatch.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"

namespace engine {

NullRenderer::NullRenderer(glm::ivec2 native) : native_(glm::max(native, glm::ivec2(1))) {}

Image& NullRenderer::Screen() {
  glm::ivec2 s = ScreenSize();
  if (screen_.Width() != s.x || screen_.Height() != s.y) screen_ = Image(s.x, s.y, {0, 0, 0, 255});
  return screen_;
}

Image NullRenderer::ReadScreen() {
  // Paint first: Screen() only supplies the image and knows nothing of pending clears.
  Flush();
  if (screenScale <= 1) return Screen();
  // A capture at a multiple: each screen pixel becomes a block of scale x scale.
  const Image& screen = Screen();
  const int k = screenScale;
  Image big(screen.Width() * k, screen.Height() * k);
  for (int y = 0; y < big.Height(); ++y)
    for (int x = 0; x < big.Width(); ++x) big.At(x, y) = screen.At(x / k, y / k);
  return big;
}

void NullRenderer::Record(const PendingClear& clear) {
  // Flush paints rows without checking for empty rectangles, so those are turned away here.
  if (clear.x0 >= clear.x1 || clear.y0 >= clear.y1) return;
  // A clear hides every earlier one inside its rectangle.
  std::erase_if(pending_, [&](const PendingClear& old) {
    return old.x0 >= clear.x0 && old.y0 >= clear.y0 && old.x1 <= clear.x1 && old.y1 <= clear.y1;
  });
  pending_.push_back(clear);
  // Overlapping viewports that never cover one another: paint now and then
  // rather than let the list grow.
  if (pending_.size() > 64) Flush();
}

void NullRenderer::Flush() {
  if (pending_.empty()) return;
  // Uses size_ and not ScreenSize(), which may have changed since the frame: the rectangles were
  // clamped to size_ and could otherwise fall outside the image.
  if (screen_.Width() != size_.x || screen_.Height() != size_.y) screen_ = Image(size_.x, size_.y, {0, 0, 0, 255});
  for (const PendingClear& c : pending_) {
    for (int y = c.y0; y < c.y1; ++y)
      std::fill(&screen_.At(c.x0, y), &screen_.At(c.x0, y) + (c.x1 - c.x0), c.pixel);
  }
  pending_.clear();
}

void NullRenderer::Render(const RenderScene& scene, const std::vector<const CameraView*>& cameras) {
  stats_ = {stats_.frames + 1, 0, 0, 0, 0};
  // Draws of the previous frame that nobody asked about are dropped; the counts cover one frame,
  // and only the frame number carries on.
  uncounted_.clear();
  // Nothing lives on a GPU here: forget dead resources, and their clear colours.
  for (uint64_t id : GpuResource::TakeReleased()) textureClear_.erase(id);
  const glm::ivec2 size = ScreenSize();
  if (size != size_) {  // a new size starts black
    pending_.clear();
    screen_ = Image();
    size_ = size;
  }
  static ScratchVectors<const CameraView*> pool;
  ScratchVectors<const CameraView*>::Loan sorted(pool);
  sorted->assign(cameras.begin(), cameras.end());
  draw_order::SortCamerasInPlace(*sorted);
  for (const CameraView* cam : *sorted) {
    glm::ivec2 target = cam->target ? glm::ivec2(cam->target->Width(), cam->target->Height()) : size;
    glm::ivec2 px = cam->PixelSize(target);
    const float aspect = float(px.x) / px.y;
    if (scene.picture) {
      draw_order::Build(scene, *cam, aspect, lists_);
      stats_.drawCalls += static_cast<int>(lists_.opaque.size() + lists_.transparent.size());
    } else {
      // Stored by value, because the count may be taken after the caller's camera views are gone.
      // The lines are removed from the copy since they are counted just below.
      uncounted_.push_back({*cam, aspect});
      uncounted_.back().view.lines.clear();
    }
    ++stats_.cameras;
    for (const LineDraw& l : cam->lines)
      if (l.batch) stats_.lineSegments += static_cast<int>(l.batch->SegmentCount());
    if (cam->clear != ClearMode::SolidColor && cam->clear != ClearMode::Skybox) continue;
    Color c = cam->clear == ClearMode::Skybox ? settings.skyColor : cam->background;
    if (cam->target) {
      textureClear_[cam->target->ResourceId()] = c;
      continue;
    }
    Image::Pixel p = Image::ToPixel(c);
    // The screen is opaque whatever the alpha of the clear colour; a target texture keeps its
    // alpha.
    p.a = 255;
    // The viewport's origin is its bottom-left corner; screen rows run from the top.
    const int x0 = static_cast<int>(cam->viewport.x * size.x), y0 = static_cast<int>(cam->viewport.y * size.y);
    // Flips y. On a 1280 x 720 screen, a camera over the upper half has y0 = 360 and px.y = 360,
    // so its rows run from 720 - 360 - 360 = 0 to 720 - 360 = 360.
    Record({std::clamp(x0, 0, size.x), std::clamp(size.y - y0 - px.y, 0, size.y), std::clamp(x0 + px.x, 0, size.x),
            std::clamp(size.y - y0, 0, size.y), p});
  }
}

void NullRenderer::CompleteStats() const {
  if (uncounted_.empty()) return;
  RenderSystem::BuildScene(countScene_);
  for (const UncountedCamera& c : uncounted_) {
    draw_order::Build(countScene_, c.view, c.aspect, lists_);
    stats_.drawCalls += static_cast<int>(lists_.opaque.size() + lists_.transparent.size());
  }
  // Emptied so that reading the statistics again does not add the same draws twice.
  uncounted_.clear();
}

Image NullRenderer::ReadTexture(RenderTexture& texture) {
  auto it = textureClear_.find(texture.ResourceId());
  // A texture no camera has cleared reads as transparent black.
  Image::Pixel p = it == textureClear_.end() ? Image::Pixel{0, 0, 0, 0} : Image::ToPixel(it->second);
  return Image(texture.Width(), texture.Height(), p);
}

}  // namespace engine
