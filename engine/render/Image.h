#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render/Color.h"

namespace engine {

struct Rgba8 {
  uint8_t r = 0, g = 0, b = 0, a = 0;
  bool operator==(const Rgba8&) const = default;
  // Rec. 601 luma, 0..255.
  float Luma() const { return 0.299f * r + 0.587f * g + 0.114f * b; }
};

// An 8-bit RGBA picture in memory, rows from top to bottom.
class Image {
 public:
  using Pixel = Rgba8;

  Image() = default;
  Image(int width, int height, Pixel fill = {});
  // A picture that takes `pixels` (rows from top to bottom); throws std::invalid_argument
  // unless there are exactly width * height of them.
  Image(int width, int height, std::vector<Pixel> pixels);

  int Width() const { return width_; }
  int Height() const { return height_; }
  bool Empty() const { return width_ == 0 || height_ == 0; }

  Pixel& At(int x, int y) { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  const Pixel& At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  // The mean of the pixels in [x0, x1) x [y0, y1), clipped to the image.
  Color Mean(int x0, int y0, int x1, int y1) const;

  uint8_t* Data() { return reinterpret_cast<uint8_t*>(pixels_.data()); }
  const uint8_t* Data() const { return reinterpret_cast<const uint8_t*>(pixels_.data()); }

  void FlipVertically();

  // PNG encoding; false (and the file left absent) when it cannot be written.
  bool SavePng(const std::string& path) const;
  std::vector<uint8_t> EncodePng() const;
  // Decodes PNG, JPEG, TGA or BMP from a file or from memory into RGBA;
  // throws std::runtime_error with the decoder's reason on failure.
  static Image Load(const std::string& path);
  static Image Decode(const uint8_t* bytes, size_t size);

  static Pixel ToPixel(const Color& c);

 private:
  int width_ = 0;
  int height_ = 0;
  std::vector<Pixel> pixels_;
};

}  // namespace engine
