/*
 * Checks pixel images in memory and on their way through PNG, both as a file and as a byte buffer.
 * Failures show up in two ways: saving returns false, while loading, decoding and constructing
 * with bad arguments throw. The tests share nothing but the temporary directory, and the round
 * trip removes the file it wrote there.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

#include "engine/render/Image.h"

namespace engine {
namespace {

TEST(Image, PngRoundTripKeepsEveryPixel) {
  Image img(7, 5);
  // Each pixel differs from its neighbours, so swapped rows, columns or channels would show. The
  // last one, (6, 4), is {180, 200, 10, 249}, and no product exceeds a byte.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) img.At(x, y) = {uint8_t(x * 30), uint8_t(y * 50), uint8_t(x + y), uint8_t(255 - x)};
  auto path = std::filesystem::temp_directory_path() / "strideon_image_test.png";
  ASSERT_TRUE(img.SavePng(path.string()));
  Image back = Image::Load(path.string());
  std::filesystem::remove(path);
  ASSERT_EQ(back.Width(), 7);
  ASSERT_EQ(back.Height(), 5);
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) EXPECT_EQ(back.At(x, y), img.At(x, y));
  auto bytes = img.EncodePng();
  Image decoded = Image::Decode(bytes.data(), bytes.size());
  EXPECT_EQ(decoded.At(6, 4), img.At(6, 4));
}

TEST(Image, FailuresAreReported) {
  EXPECT_FALSE(Image(2, 2).SavePng("/nonexistent-dir/x.png"));
  EXPECT_FALSE(Image().SavePng("/tmp/strideon-empty.png"));
  EXPECT_THROW(Image::Load("/nonexistent-dir/x.png"), std::runtime_error);
  const uint8_t junk[] = {1, 2, 3, 4};
  EXPECT_THROW(Image::Decode(junk, sizeof junk), std::runtime_error);
}

TEST(Image, FlipAndMean) {
  Image img(2, 3, {0, 0, 0, 255});
  img.At(0, 0) = {255, 255, 255, 255};
  img.FlipVertically();
  EXPECT_EQ(img.At(0, 2).r, 255);
  EXPECT_EQ(img.At(0, 0).r, 0);
  // The end coordinates are exclusive: this covers x 0 to 1 of row 2 alone, one white and one
  // black pixel, hence 0.5.
  Color m = img.Mean(0, 2, 2, 3);
  EXPECT_FLOAT_EQ(m.r, 0.5f);
  EXPECT_FLOAT_EQ(img.Mean(-5, -5, 100, 100).a, 1.0f);  // clipped to the image
}

TEST(Image, TakesItsPixelsWhenTheirCountFitsItsSize) {
  Image img(2, 1, std::vector<Image::Pixel>{{1, 2, 3, 4}, {5, 6, 7, 8}});
  EXPECT_EQ(img.At(1, 0), (Image::Pixel{5, 6, 7, 8}));
  EXPECT_THROW(Image(2, 2, std::vector<Image::Pixel>(3)), std::invalid_argument);
  // The negative width must be refused by itself.
  EXPECT_THROW(Image(-1, 2, std::vector<Image::Pixel>(2)), std::invalid_argument);
  // 0 * 5 = 0 pixels, so an empty vector is a matching count and gives an empty image instead of
  // an error.
  EXPECT_TRUE(Image(0, 5, std::vector<Image::Pixel>{}).Empty());
}

}  // namespace
}  // namespace engine
