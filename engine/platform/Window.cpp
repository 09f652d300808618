#include "engine/platform/Window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>

#include "engine/platform/Cursor.h"
#include "engine/platform/DisplayConnection.h"

#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>
#include <link.h>

#include <cstring>
#include <vector>
#endif

namespace engine {
namespace {

void SetError(std::string* error, const std::string& what) {
  if (error) *error = what + ": " + SDL_GetError();
}

// Mesa's drivers keep a few small allocations past their unloading. Under the
// leak checker, keep them mapped to the end, so that its reports name them and
// the tests' suppressions can match them.
void PinGraphicsDrivers() {
#if defined(__SANITIZE_ADDRESS__)
  std::vector<std::string> names;
  dl_iterate_phdr(
      [](dl_phdr_info* info, size_t, void* out) {
        const char* n = info->dlpi_name;
        if (n && (std::strstr(n, "/dri/") || std::strstr(n, "mesa") || std::strstr(n, "glapi")))
          static_cast<std::vector<std::string>*>(out)->push_back(n);
        return 0;
      },
      &names);
  for (const auto& n : names) dlopen(n.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
#endif
}

}  // namespace

std::unique_ptr<Window> Window::Create(const WindowSettings& s, std::string* error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    SetError(error, "no video device");
    return nullptr;
  }
  std::unique_ptr<Window> w(new Window());
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
  Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
  if (s.hidden) flags |= SDL_WINDOW_HIDDEN;
  if (s.resizable) flags |= SDL_WINDOW_RESIZABLE;
  // A window the player sees fits the desktop: on a display smaller than the asked size
  // its edges (title bar, buttons) would lie off screen, out of reach. A hidden window
  // keeps its size, as it is only drawn into and read back.
  int width = s.width, height = s.height;
  SDL_Rect usable;
  if (!s.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
    width = std::min(width, usable.w);
    height = std::min(height, usable.h);
  }
  w->window_ =
      SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
  if (!w->window_) {
    SetError(error, "cannot open a window");
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return nullptr;
  }
  w->mode_ = s.mode;
  w->context_ = SDL_GL_CreateContext(w->window_);
  if (!w->context_) {
    SetError(error, "no OpenGL 3.3 core context");
    return nullptr;  // the destructor closes the window
  }
  SDL_GL_MakeCurrent(w->window_, w->context_);
  PinGraphicsDrivers();
  if (epoxy_gl_version() < 33) {
    if (error) *error = "OpenGL 3.3 is not available (got " + std::to_string(epoxy_gl_version()) + ")";
    return nullptr;
  }
  SDL_GL_SetSwapInterval(s.vsync ? 1 : 0);
  WatchDisplayConnection();
  w->SetMode(s.mode);
  return w;
}

Window::~Window() {
  // The kept cursors belong to this video session.
  Cursor::Reset();
  if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
  if (window_) {
    SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
}

glm::ivec2 Window::Size() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  return {w, h};
}

glm::ivec2 Window::DrawableSize() const {
  int w = 0, h = 0;
  SDL_GL_GetDrawableSize(window_, &w, &h);
  return {w, h};
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(window_); }

void Window::SetMode(WindowMode mode) {
  if (mode == mode_) return;
  if (mode == WindowMode::BorderlessFullscreen) {
    // The window covers its display before it asks to be full screen: where no window
    // manager acts on the request (a bare X server) it would keep its windowed size while
    // SDL reports the display's, and the picture drawn for the display would show cut to
    // the window's corner. The windowed place and size come back when it leaves.
    SDL_GetWindowPosition(window_, &windowed_.x, &windowed_.y);
    SDL_GetWindowSize(window_, &windowed_.w, &windowed_.h);
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(window_), 0), &display) == 0) {
      SDL_SetWindowPosition(window_, display.x, display.y);
      SDL_SetWindowSize(window_, display.w, display.h);
    }
    SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
  } else {
    SDL_SetWindowFullscreen(window_, 0);
    if (windowed_.w > 0 && windowed_.h > 0) {
      SDL_SetWindowSize(window_, windowed_.w, windowed_.h);
      SDL_SetWindowPosition(window_, windowed_.x, windowed_.y);
    }
  }
  mode_ = mode;
}

void Window::SetFullScreen(bool fullScreen) {
  SetMode(fullScreen ? WindowMode::BorderlessFullscreen : WindowMode::Windowed);
}

void Window::SetKeepAwake(bool keepAwake) {
  if (keepAwake) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

void Window::SetSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }
void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }
void Window::MakeCurrent() { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

std::string Window::VideoDriver() {
  const char* d = SDL_GetCurrentVideoDriver();
  return d ? d : "";
}

}  // namespace engine
