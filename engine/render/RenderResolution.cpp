/*
 * Caps the requested size at the window's first, then scales it, keeping each side at least 1
 * pixel.
 */
#include "engine/render/RenderResolution.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace engine {

glm::ivec2 RenderResolution::For(glm::ivec2 native) const {
  const glm::ivec2 base = Unscaled(native);
  glm::vec2 s = glm::clamp(scale, glm::vec2(0), glm::vec2(1));
  return glm::max(glm::ivec2(glm::vec2(base) * s), glm::ivec2(1));
}

glm::ivec2 RenderResolution::Unscaled(glm::ivec2 native) const {
  // InterfaceSize() returns this unscaled, so a zero-sized window must count as 1x1 already.
  native = glm::max(native, glm::ivec2(1));
  glm::ivec2 base = native;
  if (size.y > 0) {
    if (size.x > 0) {
      base = glm::min(size, native);
    } else if (size.y < native.y) {
      // With size (0, 720), a 1920x1080 window gives 1280x720.
      base = {std::max(1, static_cast<int>(std::lround(double(native.x) * size.y / native.y))), size.y};
    }
  }
  return base;
}

}  // namespace engine
