#pragma once
#include <algorithm>

#include <glm/vec2.hpp>

namespace engine {

// Whole pixels of a render target: columns [x0, x1) and rows [y0, y1), origin bottom-left.
struct PixelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;

  static PixelRect Whole(glm::ivec2 size) { return {0, 0, size.x, size.y}; }
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  int Width() const { return std::max(x1 - x0, 0); }
  int Height() const { return std::max(y1 - y0, 0); }
  // Wider by `pixels` on every side (an empty one stays empty).
  PixelRect Grown(int pixels) const {
    if (Empty()) return {};
    return {x0 - pixels, y0 - pixels, x1 + pixels, y1 + pixels};
  }
  // The part inside `bounds` (empty where they do not meet).
  PixelRect Within(const PixelRect& bounds) const {
    PixelRect r{std::max(x0, bounds.x0), std::max(y0, bounds.y0), std::min(x1, bounds.x1), std::min(y1, bounds.y1)};
    return r.Empty() ? PixelRect{} : r;
  }
  // The smallest rectangle holding both (an empty one adds nothing).
  PixelRect United(const PixelRect& other) const {
    if (Empty()) return other;
    if (other.Empty()) return *this;
    return {std::min(x0, other.x0), std::min(y0, other.y0), std::max(x1, other.x1), std::max(y1, other.y1)};
  }
  bool operator==(const PixelRect&) const = default;
};

}  // namespace engine
