#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/platform/GraphicsWindow.h"
#include "engine/platform/Screen.h"
#include "engine/render/Graphics.h"
#include "tests/support/GraphicsContext.h"

namespace {

using engine::Screen;

class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::Reset(); }
  void TearDown() override { Screen::Reset(); }
};

TEST_F(ScreenTest, HeadlessScreenKeepsWhatItIsTold) {
  EXPECT_EQ(Screen::Width(), 1280);
  EXPECT_EQ(Screen::Height(), 720);
  Screen::SetHeadlessSize(2400, 1080);
  EXPECT_EQ(Screen::Width(), 2400);
  Screen::SetResolution(1600, 720, true);
  EXPECT_EQ(Screen::Width(), 1600);
  EXPECT_EQ(Screen::Height(), 720);
  EXPECT_TRUE(Screen::FullScreen());
  // A zero width is refused with an exception, and the size set before stays in force.
  EXPECT_THROW(Screen::SetResolution(0, 720, true), std::invalid_argument);
  EXPECT_EQ(Screen::Width(), 1600);
}

// A resolution asked of the headless screen (as the settings ask it) is the one the
// windowless renderer draws at and the interface lays out in, so what clamps to the
// screen's size (the pad's cursor) covers the same pixels the buttons are in.
TEST_F(ScreenTest, HeadlessTheRendererDrawsAtTheResolutionAskedFor) {
  // Drops whatever an earlier test left in the renderer, so that the check for headless mode below
  // holds.
  engine::Graphics::Reset();
  ASSERT_TRUE(engine::Graphics::Headless());
  Screen::SetResolution(640, 360, false);
  EXPECT_EQ(engine::Graphics::ScreenSize(), glm::ivec2(640, 360));
  EXPECT_EQ(engine::Graphics::ScreenSize(), glm::ivec2(Screen::Width(), Screen::Height()));
  Screen::SetResolution(1280, 720, false);
  EXPECT_EQ(engine::Graphics::ScreenSize(), glm::ivec2(1280, 720));
  engine::Graphics::Reset();
}

// Stands in for a window: it stores the size it is told and writes the keep-awake flag through a
// pointer. The pointer must be set before the backend is installed, as SetKeepAwake writes through
// it unchecked.
struct FakeBackend : engine::IScreenBackend {
  int Width() const override { return w; }
  int Height() const override { return h; }
  bool FullScreen() const override { return full; }
  void SetResolution(int width, int height, bool fullScreen) override {
    w = width;
    h = height;
    full = fullScreen;
  }
  void SetKeepAwake(bool on) override { *keepAwake = on; }
  int w = 1920, h = 1080;
  bool full = false;
  bool* keepAwake = nullptr;
};

TEST_F(ScreenTest, BackendServesAndLearnsTheSleepSetting) {
  bool keepAwake = false;
  auto backend = std::make_unique<FakeBackend>();
  // The flag lives in the test because the backend itself is moved into Screen below.
  backend->keepAwake = &keepAwake;
  // Set before there is a backend, so the setting has to be remembered and passed on when one is
  // installed.
  Screen::SetSleepTimeout(Screen::NeverSleep);
  Screen::SetBackend(std::move(backend));
  EXPECT_TRUE(keepAwake) << "a backend installed later still keeps the screen on";
  EXPECT_EQ(Screen::Height(), 1080);
  Screen::SetSleepTimeout(Screen::SystemSetting);
  EXPECT_FALSE(keepAwake);
  Screen::SetBackend(nullptr);
  EXPECT_EQ(Screen::Height(), 720);
}

// With a game window open the screen is the window's render resolution.
TEST_F(ScreenTest, OpenWindowIsTheScreen) {
  // Must precede opening the window, since SDL picks its video driver when video starts.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  engine::WindowSettings ws;
  ws.width = 640;
  ws.height = 1080;
  ws.hidden = true;
  ws.vsync = false;
  std::string error;
  if (!engine::GraphicsWindow::Open(ws, &error)) STRIDEON_NO_GRAPHICS_CONTEXT() << "no window here: " << error;
  EXPECT_EQ(Screen::Height(), 1080);
  EXPECT_FALSE(Screen::FullScreen());
  // Changes the resolution drawn at, in nearly the window's proportions: 640 / 1080 * 720 is about
  // 426.7.
  Screen::SetResolution(426, 720, false);
  EXPECT_EQ(Screen::Height(), 720) << "720 lines, scaled to the window";
  EXPECT_EQ(Screen::Width(), 426);
  Screen::SetSleepTimeout(Screen::NeverSleep);
  engine::Graphics::Reset();
  EXPECT_EQ(Screen::Height(), 720) << "back to the stand-in";
}

}  // namespace
