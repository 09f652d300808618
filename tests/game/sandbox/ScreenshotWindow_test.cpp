// The screenshot key in a real window: F12 pressed and released by injected input writes a
// PNG at twice the window's size into <pictures>/Strideon (a temporary folder here) that
// averages back to the screen capture, rows in the same order.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Transform.h"
#include "game/sandbox/Screenshot.h"
#include "tests/support/WindowFixture.h"

namespace sandbox_test {
namespace {

using engine::Vec2;
using engine::Vec3;
using Varnholt::Utils::Screenshot;
namespace fs = std::filesystem;

// Takes screenshots of a small still scene in a real window and inspects the files they leave.
// SetUp points the pictures folder to a temporary one, then builds a camera, a box and a yellow
// marker in one corner, and fixes the clock so that file names are known. PressF12 plays a whole
// key press over two frames and waits for the writing to end, so the tests can read the folder
// right after it. TearDown waits again before it restores the clock and the environment.
class ScreenshotWindow : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    const char* old = std::getenv("XDG_PICTURES_DIR");
    // An unset variable is kept as an empty string, which TearDown answers by unsetting it again.
    oldPictures = old ? old : "";
    pictures = TempDir() / "Pictures";
    setenv("XDG_PICTURES_DIR", pictures.c_str(), 1);
    OpenWindow(320, 180);
    // Without a window the test is skipped, but TearDown still runs, so it must not use keyboard
    // or shot, which are still null here.
    if (IsSkipped()) return;
    engine::InputSystem::Get().Reset();
    engine::InputFrameSystem::Ensure();
    keyboard = &engine::InputSystem::Get().AddDevice<engine::Keyboard>();
    auto* eye = engine::GameObject::Create("Camera");
    eye->GetTransform().SetPosition({0, 1, -4});
    auto* cam = eye->AddComponent<engine::Camera>();
    cam->ClearFlags = engine::ClearMode::SolidColor;
    cam->BackgroundColor = {0.2f, 0.3f, 0.2f, 1};
    auto* box = engine::GameObject::Create("Box");
    box->GetTransform().SetPosition({0, 1, 0});
    box->GetTransform().SetRotation(engine::math::FromEuler({15, 40, 0}));
    box->AddComponent<engine::MeshRenderer>()->SetMesh(engine::RenderAssets::GetMesh("Cube"));
    auto* marker = engine::GameObject::Create("Marker")->AddComponent<engine::Camera>();
    marker->Depth = 3;
    marker->ClearFlags = engine::ClearMode::SolidColor;
    marker->BackgroundColor = {1, 1, 0, 1};
    // With no layer to draw, this camera paints just its background into its rectangle. That
    // covers the left fifth and the upper fifth of the window, 64 by 36 pixels of 320 by 180, and
    // shows which way up the saved picture is.
    marker->CullingMask = 0;
    marker->Rect = {0, 0.8f, 0.2f, 0.2f};
    shot = engine::GameObject::Create("Screenshot")->AddComponent<Screenshot>();
    shot->captureOnF12 = true;
    shot->uniqueName = true;
    shot->scale = 2;
    // With the time standing still, every shot in a test falls in the same second, which the
    // numbering test relies on.
    Screenshot::SetClockForTests([] {
      std::tm t{};
      t.tm_hour = 9;
      t.tm_min = 5;
      t.tm_sec = 3;
      return t;
    });
  }
  void TearDown() override {
    Screenshot::WaitForWrites(10000);
    Screenshot::SetClockForTests(nullptr);
    engine::InputSystem::Get().Reset();
    if (oldPictures.empty()) unsetenv("XDG_PICTURES_DIR");
    else setenv("XDG_PICTURES_DIR", oldPictures.c_str(), 1);
    WindowFixture::TearDown();
  }
  void PressF12() {
    for (bool down : {true, false}) {
      engine::DeviceState s = engine::InputSystem::Get().CopyQueuedState(*keyboard);
      s[(*keyboard)["f12"].Slot()] = Vec2(down ? 1.0f : 0.0f, 0.0f);
      engine::InputSystem::Get().QueueStateEvent(*keyboard, s);
      // The frame after each state matters: the shot is taken when a key seen down is seen up, and
      // both states queued for one frame would show no press.
      Frames(1);
    }
    ASSERT_TRUE(Screenshot::WaitForWrites(10000));
  }
  std::string oldPictures;
  fs::path pictures;
  engine::Keyboard* keyboard = nullptr;
  Screenshot* shot = nullptr;
};

TEST_F(ScreenshotWindow, F12WritesTwiceTheWindowThatAveragesToTheScreen) {
  Frames(2);
  PressF12();
  const fs::path file = pictures / "Strideon" / "screenshot_09_05_03.png";
  ASSERT_TRUE(fs::exists(file));
  const engine::Image saved = engine::Image::Load(file.string());
  // Captured after the shot, which works because nothing in the scene moves between the two.
  const engine::Image screen = engine::Graphics::CaptureScreen();
  screen.SavePng(Artifact("screenshot-screen.png"));
  ASSERT_EQ(saved.Width(), 2 * screen.Width());
  ASSERT_EQ(saved.Height(), 2 * screen.Height());
  double diff = 0;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) {
      // Each screen pixel is compared with the 2 by 2 block it became: pixel (10, 5) with the
      // block starting at (20, 10).
      const engine::Color m = saved.Mean(2 * x, 2 * y, 2 * x + 2, 2 * y + 2);
      const engine::Rgba8 p = screen.At(x, y);
      diff += std::abs(m.r * 255 - p.r) + std::abs(m.g * 255 - p.g) + std::abs(m.b * 255 - p.b);
    }
  // The sum covers three channels per pixel, so the limit is a mean difference of 3 levels out of
  // 255; edges smoothed differently at the two sizes fit within it.
  EXPECT_LT(diff / (3.0 * screen.Width() * screen.Height()), 3.0);
  const engine::Rgba8 corner = saved.At(8, 8);
  EXPECT_GT(corner.r, 240);
  EXPECT_GT(corner.g, 240);
  EXPECT_LT(corner.b, 15) << "the marker is top left";
  // The lower left corner must show the dark background, so a picture with its rows reversed fails
  // here as well.
  EXPECT_LT(saved.At(8, saved.Height() - 8).r, 120);
  for (const auto& entry : fs::directory_iterator(pictures / "Strideon"))
    EXPECT_EQ(entry.path().extension(), ".png") << "no temporary file left: " << entry.path();
}

TEST_F(ScreenshotWindow, TwoShotsInOneSecondGetNumberedAndAFixedNameIsReplaced) {
  Frames(1);
  PressF12();
  PressF12();
  PressF12();
  EXPECT_TRUE(fs::exists(pictures / "Strideon" / "screenshot_09_05_03.png"));
  EXPECT_TRUE(fs::exists(pictures / "Strideon" / "screenshot_09_05_03_2.png"));
  EXPECT_TRUE(fs::exists(pictures / "Strideon" / "screenshot_09_05_03_3.png"));
  // Without the time in the name both following shots aim at the same file, so the second replaces
  // the first and logs it instead of adding a number.
  shot->uniqueName = false;
  shot->scale = 1;
  engine::LogCapture log;
  PressF12();
  PressF12();
  EXPECT_TRUE(fs::exists(pictures / "Strideon" / "screenshot.png"));
  EXPECT_FALSE(fs::exists(pictures / "Strideon" / "screenshot_2.png"));
  EXPECT_TRUE(log.Contains("replaces"));
}

TEST_F(ScreenshotWindow, AnUnwritableFolderLogsAnErrorAndLeavesNoFile) {
  Frames(1);
  fs::create_directories(pictures);
  // A regular file takes the path the folder needs, so the folder cannot be created. The parent
  // must exist first, because ofstream creates no directories.
  std::ofstream(pictures / "Strideon") << "a file where the folder would be";
  engine::LogCapture log;
  PressF12();
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_TRUE(fs::is_regular_file(pictures / "Strideon"));
  Frames(2);  // the game goes on
}

}  // namespace
}  // namespace sandbox_test
