/*
 * Builds, averages, flips, reads and writes pictures held as one row-major array of four-byte
 * pixels. Files and memory blocks pass through the stb decoder and share one copying step, while
 * both PNG writers hand the pixel array over as raw bytes. The float colour side works in 0..1 and
 * the stored side in 0..255.
 */
#include "engine/render/Image.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace engine {

// Data() views the pixels as bytes and the PNG calls use a stride of width * 4, so a pixel may
// have no padding.
static_assert(sizeof(Image::Pixel) == 4);

// A negative size becomes 0, giving an empty picture.
Image::Image(int width, int height, Pixel fill)
    : width_(std::max(width, 0)), height_(std::max(height, 0)),
      pixels_(static_cast<size_t>(width_) * height_, fill) {}

Image::Image(int width, int height, std::vector<Pixel> pixels)
    : width_(std::max(width, 0)), height_(std::max(height, 0)), pixels_(std::move(pixels)) {
  if (pixels_.size() != static_cast<size_t>(width_) * height_)
    throw std::invalid_argument("a picture of " + std::to_string(width) + " x " + std::to_string(height) +
                                " pixels given " + std::to_string(pixels_.size()));
}

Color Image::Mean(int x0, int y0, int x1, int y1) const {
  // Clamping both ends means a rectangle wholly outside, or reversed, leaves no pixels, and the
  // result is then zero in every channel.
  x0 = std::clamp(x0, 0, width_);
  x1 = std::clamp(x1, 0, width_);
  y0 = std::clamp(y0, 0, height_);
  y1 = std::clamp(y1, 0, height_);
  Color sum{0, 0, 0, 0};
  int n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      const Pixel& p = At(x, y);
      sum += Color(p.r, p.g, p.b, p.a);
      ++n;
    }
  // The sum is in byte units: reds of 0 and 255 give 255 / (255 * 2) = 0.5.
  return n ? sum / (255.0f * n) : sum;
}

void Image::FlipVertically() {
  // Half the rows suffice, since each swap settles two; with height 5, rows 0 and 1 trade with 4
  // and 3 and row 2 stays.
  for (int y = 0; y < height_ / 2; ++y)
    std::swap_ranges(pixels_.begin() + static_cast<ptrdiff_t>(y) * width_,
                     pixels_.begin() + static_cast<ptrdiff_t>(y + 1) * width_,
                     pixels_.begin() + static_cast<ptrdiff_t>(height_ - 1 - y) * width_);
}

bool Image::SavePng(const std::string& path) const {
  if (Empty()) return false;
  if (stbi_write_png(path.c_str(), width_, height_, 4, Data(), width_ * 4)) return true;
  // A failed write may leave a partial file behind.
  std::remove(path.c_str());
  return false;
}

std::vector<uint8_t> Image::EncodePng() const {
  std::vector<uint8_t> out;
  if (Empty()) return out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        // Appending keeps the bytes in order however many pieces the encoder delivers.
        v->insert(v->end(), static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);
      },
      &out, width_, height_, 4, Data(), width_ * 4);
  return out;
}

static Image FromStb(unsigned char* data, int w, int h, const std::string& what) {
  if (!data) throw std::runtime_error("cannot decode image " + what + ": " + stbi_failure_reason());
  Image img(w, h);
  std::copy(data, data + static_cast<size_t>(w) * h * 4, img.Data());
  stbi_image_free(data);
  return img;
}

Image Image::Load(const std::string& path) {
  int w = 0, h = 0, n = 0;
  // The final 4 makes stb expand every picture to RGBA, which the copy's size relies on; n only
  // receives the source's own channel count.
  unsigned char* data = stbi_load(path.c_str(), &w, &h, &n, 4);
  return FromStb(data, w, h, path);
}

Image Image::Decode(const uint8_t* bytes, size_t size) {
  int w = 0, h = 0, n = 0;
  unsigned char* data = stbi_load_from_memory(bytes, static_cast<int>(size), &w, &h, &n, 4);
  return FromStb(data, w, h, "from memory");
}

Image::Pixel Image::ToPixel(const Color& c) {
  // Values outside 0..1 are clamped first, then rounded to nearest: 0.5 gives 127.5, stored as
  // 128.
  auto ch = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  return {ch(c.r), ch(c.g), ch(c.b), ch(c.a)};
}

}  // namespace engine
