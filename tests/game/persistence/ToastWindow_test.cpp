// A toast in a real window (SDL's offscreen driver, Mesa's software rasteriser): a dark
// line with light text near the bottom, gone after about two seconds.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/Toast.h"
#include "tests/support/WindowFixture.h"

namespace toast_window_test {
namespace {

using Varnholt::Strideon::Resources::Scripts::Toast;

class ToastWindow : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(1280, 720);
    if (IsSkipped()) return;
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->ClearFlags = engine::ClearMode::SolidColor;
    cam->BackgroundColor = {0.9f, 0.9f, 0.9f, 1};
    Toast::ClearForTests();
  }
  // Mean brightness (0..255) of a rectangle, rows from the top.
  static float Luma(const engine::Image& img, int x0, int y0, int x1, int y1) {
    engine::Color c = img.Mean(x0, y0, x1, y1);
    return 255 * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
  }
};

TEST_F(ToastWindow, ALineNearTheBottomForAboutTwoSeconds) {
  Toast::Show("Clip saved as /home/player/Videos/Strideon Clips/Clip_2026_1_9_8_7_6.mp4");
  engine::Image on = Shot("toast_on.png", 2);
  // The panel: 900 x 48 centred, 60 px above the bottom edge.
  const int top = 720 - 60 - 48, bottom = 720 - 60;
  EXPECT_LT(Luma(on, 200, top + 4, 220, bottom - 4), 60.0f) << "the panel's dark end";
  float brightest = 0;
  for (int x = 300; x < 980; x += 4) brightest = std::max(brightest, Luma(on, x, top + 18, x + 2, top + 30));
  EXPECT_GT(brightest, 150.0f) << "light text on the panel";
  EXPECT_GT(Luma(on, 600, 100, 680, 160), 200.0f) << "the rest of the screen untouched";
  Frames(130);  // 2.2 s
  engine::Image off = engine::Graphics::CaptureScreen();
  EXPECT_GT(Luma(off, 200, top + 4, 220, bottom - 4), 200.0f);
  EXPECT_FALSE(Toast::Showing());
}

// On screens of every shape, portrait ones too, the dark line stands whole on the screen
// with light between it and both sides, and its text lies inside it (a portrait screen cut
// the line's ends off and its text with them).
class ToastAspect : public ToastWindow, public testing::WithParamInterface<glm::ivec2> {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(GetParam().x, GetParam().y);
    if (IsSkipped()) return;
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->ClearFlags = engine::ClearMode::SolidColor;
    cam->BackgroundColor = {0.9f, 0.9f, 0.9f, 1};
    Toast::ClearForTests();
  }
};

TEST_P(ToastAspect, TheLineShowsWhole) {
  if (IsSkipped()) return;
  const glm::ivec2 size = GetParam();
  const std::string at = engine::test::ShapeName(size);
  ASSERT_EQ(glm::ivec2(engine::Screen::Width(), engine::Screen::Height()), size);
  Toast::Show("Clip saved as /home/player/Videos/Strideon Clips/Clip_2026_1_9_8_7_6.mp4");
  const engine::Image img = Shot(("toast_" + at + ".png").c_str(), 2);
  // The line's rows: dark at the screen's middle column, in the lower half.
  int top = -1, bottom = -1;
  for (int y = size.y / 2; y < size.y; ++y)
    if (Luma(img, size.x / 2 - 1, y, size.x / 2 + 1, y + 1) < 60) {
      if (top < 0) top = y;
      bottom = y;
    }
  ASSERT_GE(top, 0) << at << ": the line shows";
  // Along its upper edge (above the text), from the middle outwards: where the dark ends.
  const int y = top + 2;
  int left = size.x / 2, right = size.x / 2;
  while (left > 0 && Luma(img, left - 1, y, left, y + 1) < 60) --left;
  while (right < size.x - 1 && Luma(img, right + 1, y, right + 2, y + 1) < 60) ++right;
  EXPECT_GT(left, 0) << at << ": the line's left end is on the screen";
  EXPECT_LT(right, size.x - 1) << at << ": the line's right end is on the screen";
  // The text's light pixels lie between the line's ends, clear of both.
  int textLeft = size.x, textRight = -1;
  for (int ty = top; ty <= bottom; ++ty)
    for (int x = left; x <= right; ++x)
      if (Luma(img, x, ty, x + 1, ty + 1) > 150) {
        textLeft = std::min(textLeft, x);
        textRight = std::max(textRight, x);
      }
  ASSERT_GE(textRight, textLeft) << at << ": the text shows";
  EXPECT_GT(textLeft, left + 2) << at;
  EXPECT_LT(textRight, right - 2) << at;
}

INSTANTIATE_TEST_SUITE_P(Aspects, ToastAspect,
                         testing::Values(glm::ivec2(800, 600), glm::ivec2(1280, 1024), glm::ivec2(2560, 720),
                                         glm::ivec2(720, 1280), glm::ivec2(600, 1024)),
                         engine::test::ShapeParamName());

}  // namespace
}  // namespace toast_window_test
