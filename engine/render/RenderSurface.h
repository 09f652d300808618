#pragma once
#include <glm/vec2.hpp>

namespace engine {

// Where an OpenGL renderer presents: a window with a current context (the
// platform layer's Window is one).
class IRenderSurface {
 public:
  virtual ~IRenderSurface() = default;
  virtual glm::ivec2 DrawableSize() const = 0;
  virtual void SwapBuffers() = 0;
  // Borderless over the whole desktop, or back to its windowed size.
  virtual void SetFullScreen(bool fullScreen) { (void)fullScreen; }
  // Keeps the display from blanking while it shows.
  virtual void SetKeepAwake(bool keepAwake) { (void)keepAwake; }
};

}  // namespace engine
