#pragma once

#include <cstdint>
#include <vector>

namespace engine::video {

// One picture in CPU memory: rows top to bottom, 4 bytes per pixel (R, G, B,
// A), no padding between rows. A texture upload reads it as is.
struct VideoImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;

  bool Empty() const { return width <= 0 || height <= 0; }
  const uint8_t* Pixel(int x, int y) const { return rgba.data() + (static_cast<std::size_t>(y) * width + x) * 4; }
};

}  // namespace engine::video
