// The pointer on a screen buffer smaller than the window (a lower resolution setting, or
// dynamic resolution at work): the window shows the buffer stretched over all of it, so a
// point of the window must name the buffer's pixel drawn there, or a click misses the
// button under it.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/input/InputSystem.h"
#include "engine/input/SdlInputPump.h"
#include "engine/input/Touchscreen.h"
#include "engine/platform/GraphicsWindow.h"
#include "engine/platform/Window.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

class PointerOnSmallerScreenTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(320, 180);
    if (IsSkipped()) return;
    pump = std::make_unique<SdlInputPump>();
    pump->SetWindow(GraphicsWindow::Get()->Handle());
    Graphics::SetResolution(160, 90, false);
  }
  void TearDown() override {
    pump.reset();
    WindowFixture::TearDown();
  }
  // The buffer's pixel under a pointer position, or none when it lies off the buffer.
  static bool RedAt(const Image& shot, Vec2 p) {
    const int x = static_cast<int>(p.x), y = shot.Height() - 1 - static_cast<int>(p.y);
    EXPECT_TRUE(x >= 0 && x < shot.Width() && y >= 0 && y < shot.Height())
        << p.x << "," << p.y << " lies off the " << shot.Width() << "x" << shot.Height() << " screen";
    if (x < 0 || x >= shot.Width() || y < 0 || y >= shot.Height()) return false;
    const Rgba8 c = shot.At(x, y);
    return c.r > 200 && c.g < 60 && c.b < 60;
  }
  std::unique_ptr<SdlInputPump> pump;
};

TEST_F(PointerOnSmallerScreenTest, AMouseOrFingerPointNamesThePixelDrawnUnderIt) {
  // The right quarter of the screen is red.
  ui::RectTransform& canvas = ui::RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<ui::Canvas>();
  ui::RectTransform& red = ui::RectTransform::Create("Red", &canvas);
  red.SetAnchors({0.75f, 0}, {1, 1}, false);
  red.SetSizeDelta({0, 0});
  red.GetGameObject().AddComponent<ui::Image>()->SetColor({1, 0, 0, 1});
  const Image shot = Shot("pointer_on_smaller_screen.png", 3);
  ASSERT_EQ(shot.Width(), 160);
  ASSERT_EQ(shot.Height(), 90);

  Mouse& mouse = pump->MouseDevice();
  InputSystem& in = InputSystem::Get();
  // Window points (top-left origin) in the red quarter and outside it.
  struct Case {
    int x, y;
    bool red;
  } cases[] = {{300, 90, true}, {250, 20, true}, {100, 90, false}, {230, 170, false}};
  for (const Case& c : cases) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.x = c.x;
    e.motion.y = c.y;
    pump->HandleEvent(e);
    in.Update();
    EXPECT_EQ(RedAt(shot, mouse.Position().ReadVec2()), c.red) << "the mouse at " << c.x << "," << c.y;

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.x = c.x / 320.0f;
    f.tfinger.y = c.y / 180.0f;
    f.tfinger.fingerId = 1;
    pump->HandleEvent(f);
    in.Update();
    ASSERT_NE(pump->TouchscreenDevice(), nullptr);
    const Vec2 finger = pump->TouchscreenDevice()->Touch(0).position;
    EXPECT_EQ(RedAt(shot, finger), c.red) << "a finger at " << c.x << "," << c.y;
    f.type = SDL_FINGERUP;
    pump->HandleEvent(f);
    in.Update();
  }
}

}  // namespace
}  // namespace engine
