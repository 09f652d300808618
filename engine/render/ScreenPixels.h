#pragma once
// A copy of the screen's RGBA pixels, tightly packed, as a read-back delivers it.
#include <cstdint>
#include <vector>

namespace engine {

struct ScreenPixels {
  int width = 0;
  int height = 0;
  bool bottomUp = false;  // rows from the bottom (OpenGL's order)
  uint64_t frame = 0;     // the renderer's frame count when it was requested
  std::vector<uint8_t> rgba;
};

}  // namespace engine
