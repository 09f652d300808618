#pragma once
#include <memory>
#include <string>

#include "engine/render/RenderSurface.h"

struct SDL_Window;

namespace engine {

enum class WindowMode {
  Windowed,
  // A window without borders covering the whole desktop of its display; the
  // monitor's own video mode is never changed.
  BorderlessFullscreen
};

struct WindowSettings {
  std::string title = "Strideon";
  int width = 1280;
  int height = 720;
  WindowMode mode = WindowMode::Windowed;
  bool hidden = false;
  bool resizable = true;
  bool vsync = true;
};

// An SDL2 window with an OpenGL 3.3 core context, current on the thread that
// made it.
class Window final : public IRenderSurface {
 public:
  // Null, with the reason in *error, when there is no display or no usable
  // OpenGL 3.3 core context.
  static std::unique_ptr<Window> Create(const WindowSettings& settings, std::string* error = nullptr);
  ~Window() override;
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  glm::ivec2 Size() const;
  glm::ivec2 DrawableSize() const override;
  void SwapBuffers() override;
  void SetFullScreen(bool fullScreen) override;
  void SetKeepAwake(bool keepAwake) override;
  void SetMode(WindowMode mode);
  WindowMode Mode() const { return mode_; }
  // Size of the window when windowed.
  void SetSize(int width, int height);
  void SetTitle(const std::string& title);
  void MakeCurrent();
  SDL_Window* Handle() const { return window_; }
  // The video driver SDL picked ("x11", "wayland", "offscreen", ...).
  static std::string VideoDriver();

 private:
  Window() = default;
  SDL_Window* window_ = nullptr;
  void* context_ = nullptr;
  WindowMode mode_ = WindowMode::Windowed;
  struct {
    int x = 0, y = 0, w = 0, h = 0;
  } windowed_;  // the place and size before full screen
};

}  // namespace engine
