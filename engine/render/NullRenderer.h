#pragma once
#include <map>

#include "engine/render/Renderer.h"

namespace engine {

// The renderer of headless runs: no window and no GPU. It still sorts and
// counts what cameras would draw, and keeps a screen of a fixed size whose
// pixels are each camera's clear colour, so code that reads the screen back
// or saves it keeps working.
class NullRenderer final : public IRenderer {
 public:
  explicit NullRenderer(glm::ivec2 screenSize = {1280, 720});

  bool Headless() const override { return true; }
  glm::ivec2 ScreenSize() const override { return size_; }
  void SetScreenSize(glm::ivec2 size);
  void Render(const RenderScene& scene, const std::vector<const CameraView*>& cameras) override;
  Image ReadScreen() override { return screen_; }
  Image ReadTexture(RenderTexture& texture) override;
  void GenerateMips(RenderTexture&) override {}
  void Present() override {}

 private:
  glm::ivec2 size_;
  Image screen_;
  std::map<const RenderTexture*, Color> textureClear_;
};

}  // namespace engine
