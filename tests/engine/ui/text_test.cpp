/*
 * Draws strings with the shared default font and checks size, ink and baseline rather than exact
 * pixels. Measuring a string must give the same size as rasterizing it. Text or sizes that cannot
 * be drawn give an empty bitmap, while a font file that does not exist throws.
 */
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Font.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

namespace {

using engine::Font;

// Counts the pixels above half coverage in columns x0 up to but not including x1, over the full
// height; the comparison adds 0 or 1. x1 must not exceed the bitmap's width.
int Covered(const engine::TextBitmap& b, int x0, int x1) {
  int n = 0;
  for (int y = 0; y < b.height; ++y)
    for (int x = x0; x < x1; ++x) n += b.At(x, y) > 128;
  return n;
}

class TextTest : public engine::test::EngineFixture {};

TEST_F(TextTest, RasterizesTheLoadingLine) {
  auto font = Font::Shared(engine::ui::Text::kDefaultFont);
  EXPECT_EQ(font->FamilyName(), "DejaVu Sans");
  auto b = font->Rasterize("Loading... 90%", 24);
  ASSERT_FALSE(b.Empty());
  EXPECT_EQ(static_cast<int>(b.alpha.size()), b.width * b.height);
  EXPECT_GT(b.width, 24 * 5);
  EXPECT_GE(b.height, 24);
  EXPECT_GT(b.baseline, b.height / 2);
  // Ink at both ends of the line.
  EXPECT_GT(Covered(b, 0, b.width / 4), 20);
  EXPECT_GT(Covered(b, 3 * b.width / 4, b.width), 20);
  EXPECT_EQ(font->Measure("Loading... 90%", 24), glm::ivec2(b.width, b.height));
  // Larger text, wider image.
  EXPECT_GT(font->Rasterize("Loading... 90%", 48).width, b.width * 3 / 2);
}

TEST_F(TextTest, EmptyAndDegenerateInput) {
  auto font = Font::Shared(engine::ui::Text::kDefaultFont);
  EXPECT_TRUE(font->Rasterize("", 24).Empty());
  EXPECT_TRUE(font->Rasterize("abc", 0).Empty());
  EXPECT_TRUE(font->Rasterize("abc", -3).Empty());
  // A malformed byte still gives something to see, not a crash.
  EXPECT_FALSE(font->Rasterize(std::string("a\xff", 2), 16).Empty());
  EXPECT_EQ(Font::DecodeUtf8("a\xc3\xa9\xe2\x82\xac"), (std::vector<char32_t>{U'a', U'\u00e9', U'\u20ac'}));
  // A three-byte sequence cut after two bytes: both stray bytes become a U+FFFD of their own, so
  // two come back, not one.
  EXPECT_EQ(Font::DecodeUtf8("\xe2\x82"), (std::vector<char32_t>{U'\uFFFD', U'\uFFFD'}));
}

TEST_F(TextTest, MissingFontFileIsAnError) {
  EXPECT_THROW(Font::Load((TempDir() / "none.ttf").string()), engine::Error);
}

}  // namespace
