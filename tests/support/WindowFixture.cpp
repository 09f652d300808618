/*
 * Drives a hidden offscreen window for tests that look at rendered pixels. A test opens the window
 * first, then runs frames and reads the screen back as an image that is also saved to disk. The
 * visibility check builds on this: it captures the same layout with one object shown and then
 * hidden, and compares the two images at a few points. Image coordinates count down from the top
 * left while canvas corners count up from the bottom, so boxes are flipped by the screen height.
 */
#include "tests/support/WindowFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>

#include "engine/platform/GraphicsWindow.h"
#include "engine/render/Graphics.h"
#include "engine/platform/Screen.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/GraphicsContext.h"

namespace engine::test {

void WindowFixture::OpenWindow(int width, int height) {
  // Must come before Open, because SDL picks its video driver from the environment when it
  // initialises. The variable stays set afterwards, which is what the leak-check hook in
  // test_main.cpp looks for.
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowSettings ws;
  ws.width = width;
  ws.height = height;
  ws.hidden = true;
  ws.vsync = false;
  std::string error;
  if (!GraphicsWindow::Open(ws, &error)) STRIDEON_NO_GRAPHICS_CONTEXT() << "no OpenGL 3.3 context can be created here: " << error;
  RenderSystem::Install();
}

void WindowFixture::TearDown() {
  Graphics::Reset();
  EngineFixture::TearDown();
}

std::string WindowFixture::Artifact(const char* name) {
  auto dir = std::filesystem::path(STRIDEON_BUILD_DIR) / "test-artifacts";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

Image WindowFixture::Shot(const char* name, int frames) {
  Frames(frames);
  Image img = Graphics::CaptureScreen();
  img.SavePng(Artifact(name));
  return img;
}

glm::ivec4 WindowFixture::ScreenBox(const ui::RectTransform& rt) {
  const auto c = rt.WorldCorners();
  const int height = Screen::Height();
  // Corner 0 is the bottom left and corner 2 the top right, so the top edge comes from c[2].y. On
  // a screen 600 high, a rect from y 100 up to y 150 becomes rows 450 to 500.
  return {int(std::lround(c[0].x)), height - int(std::lround(c[2].y)), int(std::lround(c[2].x)),
          height - int(std::lround(c[0].y))};
}

void WindowFixture::ExpectWholeAndDrawn(GameObject& piece, const std::string& name, int fromTop) {
  const Image with = Shot((name + ".png").c_str(), 3);
  const glm::ivec4 box = ScreenBox(static_cast<ui::RectTransform&>(piece.GetTransform()));
  // A failure returns from this function only, before the piece is hidden; the calling test
  // carries on.
  ASSERT_TRUE(box.x >= 0 && box.y >= 0 && box.z <= with.Width() && box.w <= with.Height())
      << name << ": " << piece.Name() << " spans " << box.x << ".." << box.z << " x " << box.y << ".." << box.w
      << " of a " << with.Width() << " x " << with.Height() << " screen";
  piece.SetActive(false);
  const Image without = Shot((name + "_hidden.png").c_str(), 2);
  piece.SetActive(true);
  const int y = fromTop < 0 ? (box.y + box.w) / 2 : box.y + fromTop;
  // The right edge is one past the last column, so +3 and -4 both hit the fourth pixel in from
  // their side: a box from 100 to 200 is probed at 103 and 196.
  for (int x : {box.x + 3, box.z - 4}) {
    const Image::Pixel a = with.At(x, y), b = without.At(x, y);
    // The difference is summed over the three channels and must exceed 12: a change of 4 in each
    // still fails, 5 in each passes.
    EXPECT_GT(std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b), 12)
        << name << ": " << piece.Name() << " is not drawn at " << x << "," << y;
  }
}

void SmallWindowFixture::SetUp() {
  WindowFixture::SetUp();
  OpenWindow(160, 90);
}

void SmallWindowFixture::TearDown() {
  Graphics::Renderer().settings.antiAliasing = 4;
  WindowFixture::TearDown();
}

std::string Describe(Image::Pixel p) {
  return std::to_string(p.r) + "," + std::to_string(p.g) + "," + std::to_string(p.b);
}

}  // namespace engine::test
