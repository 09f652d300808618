// A toast in a real window (SDL's offscreen driver, Mesa's software rasteriser): a dark
// line with light text near the bottom, gone after about two seconds.
#include <gtest/gtest.h>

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

}  // namespace
}  // namespace toast_window_test
