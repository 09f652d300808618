#pragma once
// The screen's RGBA pixels, tightly packed, as a read-back delivers them: either copied
// into `rgba`, or lent out of the renderer's own buffer through `lease` (then `rgba`
// stays empty).
#include <cstdint>
#include <vector>

#include "engine/render/PixelLease.h"

namespace engine {

struct ScreenPixels {
  int width = 0;
  int height = 0;
  bool bottomUp = false;  // rows from the bottom (OpenGL's order)
  uint64_t frame = 0;     // the renderer's frame count when it was requested
  std::vector<uint8_t> rgba;
  PixelLease lease;
};

}  // namespace engine
