// Window modes under SDL's offscreen video driver.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdlib>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "tests/support/GraphicsContext.h"

namespace engine {
namespace {

TEST(Window, BorderlessFullScreenCoversTheDesktopAndBack) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowSettings ws;
  ws.width = 320;
  ws.height = 200;
  ws.hidden = true;
  ws.vsync = false;
  std::string error;
  auto w = Window::Create(ws, &error);
  if (!w) STRIDEON_NO_GRAPHICS_CONTEXT() << "no OpenGL 3.3 context can be created here: " << error;
  EXPECT_EQ(Window::VideoDriver(), "offscreen");
  EXPECT_EQ(w->DrawableSize(), glm::ivec2(320, 200));
  GlRenderer r(*w);
  w->SetMode(WindowMode::BorderlessFullscreen);
  EXPECT_EQ(w->Mode(), WindowMode::BorderlessFullscreen);
  glm::ivec2 full = w->DrawableSize();
  EXPECT_GT(full.x, 0);
  EXPECT_GT(full.y, 0);
  r.Render({}, {});
  r.Present();
  EXPECT_EQ(r.ReadScreen().Width(), r.ScreenSize().x);
  w->SetMode(WindowMode::Windowed);
  EXPECT_EQ(w->Mode(), WindowMode::Windowed);
  EXPECT_EQ(w->DrawableSize(), glm::ivec2(320, 200));
}

// A shown window asked larger than the desktop opens inside it, so its title bar and
// edges stay within reach; one that fits keeps its size.
TEST(Window, AShownWindowFitsTheDesktop) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  WindowSettings ws;
  ws.vsync = false;
  ws.width = 4000;
  ws.height = 3000;
  std::string error;
  auto big = Window::Create(ws, &error);
  if (!big) STRIDEON_NO_GRAPHICS_CONTEXT() << "no OpenGL 3.3 context can be created here: " << error;
  SDL_Rect usable;
  ASSERT_EQ(SDL_GetDisplayUsableBounds(0, &usable), 0) << SDL_GetError();
  EXPECT_EQ(big->Size(), glm::ivec2(usable.w, usable.h));
  big.reset();
  ws.width = 320;
  ws.height = 200;
  auto small = Window::Create(ws, &error);
  ASSERT_TRUE(small) << error;
  EXPECT_EQ(small->Size(), glm::ivec2(320, 200));
}

}  // namespace
}  // namespace engine
