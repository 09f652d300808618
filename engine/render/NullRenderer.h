#pragma once
#include <map>
#include <vector>

#include "engine/render/DrawOrder.h"
#include "engine/render/Renderer.h"

namespace engine {

// The renderer of headless runs: no window and no GPU. It still sorts and
// counts what cameras would draw, and keeps a screen (of a fixed native size
// under the render resolution) whose pixels are each camera's clear colour,
// so code that reads the screen back or saves it keeps working. Pixels are
// only painted when the screen is read: a frame records its clears, and a
// clear that covers an earlier one replaces it. A frame drawn without a picture
// (RenderScene::picture false) has its draws counted only when Stats() is read,
// from the scene as it stands then.
class NullRenderer final : public IRenderer {
 public:
  explicit NullRenderer(glm::ivec2 nativeSize = {1280, 720});

  bool Headless() const override { return true; }
  glm::ivec2 NativeSize() const override { return native_; }
  void SetNativeSize(glm::ivec2 size) { native_ = glm::max(size, glm::ivec2(1)); }
  void Render(const RenderScene& scene, const std::vector<const CameraView*>& cameras) override;
  Image ReadScreen() override;
  Image ReadTexture(RenderTexture& texture) override;
  // Nothing to draw into: only counted.
  void RenderCubemap(const RenderScene&, glm::vec3, CubeRenderTexture&) override { ++cubemapRenders_; }
  void Blit(Texture&, RenderTexture*, const Material*) override {}
  void BlitRects(Texture&, RenderTexture*, const Material*, const std::vector<BlitRect>&) override {}
  void CopyDepth(RenderTexture&, RenderTexture&, std::optional<PixelRect>) override {}
  void ClearColor(RenderTexture&, const Color&, const PixelRect&) override {}
  void Present() override {}

 private:
  void CompleteStats() const override;
  // A solid clear of the screen rectangle [x0, x1) x [y0, y1), rows from the top.
  struct PendingClear {
    int x0, y0, x1, y1;
    Image::Pixel pixel;
  };
  void Record(const PendingClear& clear);
  // Paints the recorded clears, in order, onto the screen.
  void Flush();
  // The screen at the current size (black when it changes).
  Image& Screen();
  glm::ivec2 native_;
  Image screen_;
  glm::ivec2 size_{0, 0};  // the screen's size at the last frame
  std::vector<PendingClear> pending_;
  mutable draw_order::CameraLists lists_;  // kept between frames for its storage
  // The cameras of the last frame whose draws are still to be counted, each with the
  // aspect it drew at (their lines are counted with the frame).
  struct UncountedCamera {
    CameraView view;
    float aspect;
  };
  mutable std::vector<UncountedCamera> uncounted_;
  mutable RenderScene countScene_;  // kept for its storage
  std::map<uint64_t, Color> textureClear_;  // by resource id
};

}  // namespace engine
