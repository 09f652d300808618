// The UI's test scene and the loading line in a real window (SDL's offscreen
// driver, Mesa's software rasteriser): pixels of screenshots.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WindowFixture.h"

namespace engine::ui {
namespace {

class UiWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
  }
  static GameObject* Find(const std::string& name) {
    for (auto& go : SceneManager::AllObjects())
      if (go->Name() == name) return go.get();
    return nullptr;
  }
  // The screen rectangle (x0, y0 from the top-left, x1, y1) of an object's rect.
  static glm::ivec4 ScreenBox(const std::string& name, int height) {
    auto* rt = dynamic_cast<RectTransform*>(&Find(name)->GetTransform());
    auto c = rt->WorldCorners();
    return {int(std::lround(c[0].x)), height - int(std::lround(c[2].y)), int(std::lround(c[2].x)),
            height - int(std::lround(c[0].y))};
  }

 public:
  static int Count(const engine::Image& img, glm::ivec4 box, const std::function<bool(Rgba8)>& pred) {
    int n = 0;
    for (int y = std::max(box.y, 0); y < std::min(box.w, img.Height()); ++y)
      for (int x = std::max(box.x, 0); x < std::min(box.z, img.Width()); ++x) n += pred(img.At(x, y));
    return n;
  }
};

bool Bright(Rgba8 p) { return p.Luma() > 170; }

TEST_F(UiWindowTest, TheTestSceneShowsEveryWidget) {
  SceneManager::LoadScene("UITest");
  engine::Image img = Shot("ui_test_scene.png", 3);
  const int h = img.Height();
  // The tint: the white sprite drawn red.
  const auto tinted = ScreenBox("TintedImage", h);
  const Rgba8 mid = img.At((tinted.x + tinted.z) / 2, (tinted.y + tinted.w) / 2);
  EXPECT_GT(mid.r, 230);
  EXPECT_LT(mid.g, 70);
  // The rich text's ink stays inside its rectangle.
  const auto text = ScreenBox("RichText", h);
  EXPECT_GT(Count(img, text, Bright), 300);
  EXPECT_EQ(Count(img, {text.x, text.w + 1, text.z, text.w + 12}, Bright), 0);
  // Rows are cut at the viewport's bottom edge: ink above it, plain frame below it.
  const auto viewport = ScreenBox("Viewport", h);
  auto rowBlue = [](Rgba8 p) { return p.b > 90 && p.b > p.r + 20; };
  EXPECT_GT(Count(img, {viewport.x + 10, viewport.w - 20, viewport.z - 10, viewport.w}, rowBlue), 1000);
  EXPECT_EQ(Count(img, {viewport.x + 10, viewport.w + 1, viewport.z - 10, viewport.w + 6}, rowBlue), 0);
  // A quarter radial fill from the bottom, clockwise: the lower-left quarter only.
  const auto radial = ScreenBox("RadialFill", h);
  const int cx = (radial.x + radial.z) / 2, cy = (radial.y + radial.w) / 2;
  auto gold = [](Rgba8 p) { return p.r > 200 && p.g > 150 && p.b < 100; };
  EXPECT_GT(Count(img, {radial.x, cy + 2, cx - 2, radial.w}, gold), 1500);
  EXPECT_EQ(Count(img, {cx + 2, radial.y, radial.z, radial.w}, gold), 0);
  EXPECT_EQ(Count(img, {radial.x, radial.y, cx - 2, cy - 2}, gold), 0);
  // Nine-slice corners keep their shape at both sizes: the same top-left 12 x 12 pixels.
  const auto small = ScreenBox("SmallFrame", h), large = ScreenBox("LargeFrame", h);
  int differ = 0;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      differ += std::abs(img.At(small.x + x, small.y + y).Luma() - img.At(large.x + x, large.y + y).Luma()) > 12;
  EXPECT_LE(differ, 2);
  EXPECT_LT(img.At(small.x, small.y).Luma(), 60);            // the rounded corner's outside
  EXPECT_GT(img.At(small.x + 6, small.y + 6).Luma(), 200);   // inside it
  // The render texture: the second camera's blue background.
  const auto raw = ScreenBox("RenderTexture", h);
  auto sky = [](Rgba8 p) { return p.b > 180 && p.r < 80; };
  EXPECT_GT(Count(img, raw, sky), (raw.z - raw.x) * (raw.w - raw.y) / 3);
}

}  // namespace
}  // namespace engine::ui
