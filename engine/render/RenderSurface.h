#pragma once
#include <glm/vec2.hpp>

namespace engine {

// Where an OpenGL renderer presents: a window with a current context.
class IRenderSurface {
 public:
  virtual ~IRenderSurface() = default;
  virtual glm::ivec2 DrawableSize() const = 0;
  virtual void SwapBuffers() = 0;
};

}  // namespace engine
