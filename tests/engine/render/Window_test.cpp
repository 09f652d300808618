// Window modes under SDL's offscreen video driver.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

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

// On an X server without a window manager (Xvfb, as `xvfb-run` gives) nothing acts on a
// full-screen request: a window opened at 1280 x 720 stayed so while SDL reported the
// display's size, so the game drew a 1920 x 1080 picture of which the window showed a
// corner (the menu's title and the puppet's head cut off). The X server's own record of the
// window must cover the display, and the windowed size come back. Runs where the X driver
// can open a window (`xvfb-run build/strideon-tests`); skipped elsewhere.
TEST(Window, FullScreenCoversTheDisplayOnAnXServerWithoutAWindowManager) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no X display";
  const char* before = std::getenv("SDL_VIDEODRIVER");
  const std::string kept = before ? before : "";
  setenv("SDL_VIDEODRIVER", "x11", 1);
  WindowSettings ws;
  ws.width = 640;
  ws.height = 360;
  ws.vsync = false;
  std::string error;
  auto w = Window::Create(ws, &error);
  if (before) setenv("SDL_VIDEODRIVER", kept.c_str(), 1);
  else unsetenv("SDL_VIDEODRIVER");
  if (!w) GTEST_SKIP() << "no X11 window: " << error;
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  ASSERT_TRUE(SDL_GetWindowWMInfo(w->Handle(), &info));
  ASSERT_EQ(info.subsystem, SDL_SYSWM_X11);
  // SDL loads Xlib itself: its geometry call from the copy already in the process.
  void* xlib = dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
  ASSERT_NE(xlib, nullptr);
  using Geometry = int (*)(Display*, ::Window, ::Window*, int*, int*, unsigned*, unsigned*, unsigned*, unsigned*);
  using Sync = int (*)(Display*, int);
  auto geometry = reinterpret_cast<Geometry>(dlsym(xlib, "XGetGeometry"));
  auto sync = reinterpret_cast<Sync>(dlsym(xlib, "XSync"));
  ASSERT_TRUE(geometry && sync);
  auto xSize = [&] {
    for (int i = 0; i < 20; ++i) {  // let the server take the requests
      sync(info.info.x11.display, 0);
      SDL_PumpEvents();
      SDL_Delay(5);
    }
    ::Window root;
    int x, y;
    unsigned width = 0, height = 0, border, depth;
    geometry(info.info.x11.display, info.info.x11.window, &root, &x, &y, &width, &height, &border, &depth);
    return glm::ivec2(static_cast<int>(width), static_cast<int>(height));
  };
  SDL_Rect display;
  ASSERT_EQ(SDL_GetDisplayBounds(0, &display), 0);
  if (display.w <= ws.width || display.h <= ws.height) GTEST_SKIP() << "the display is no larger than the window";
  EXPECT_EQ(xSize(), glm::ivec2(640, 360));
  w->SetMode(WindowMode::BorderlessFullscreen);
  EXPECT_EQ(xSize(), glm::ivec2(display.w, display.h));
  EXPECT_EQ(w->DrawableSize(), glm::ivec2(display.w, display.h));
  w->SetMode(WindowMode::Windowed);
  EXPECT_EQ(xSize(), glm::ivec2(640, 360));
  EXPECT_EQ(w->Size(), glm::ivec2(640, 360));
}

}  // namespace
}  // namespace engine
