#pragma once
// Lays out parsed text in a rectangle: shaped runs per face and size, lines
// broken at spaces (or inside a word too long for a line) when wrapping,
// nine-way alignment, lines beyond the bottom dropped when truncating, and a
// best-fit size search. Glyphs are rasterized at the size times `pixelScale`
// (the canvas's scale factor) and drawn at the size, so they stay sharp.
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RichText.h"

namespace engine {
class Font;
class Texture2D;
}  // namespace engine

namespace engine::ui {

struct FontFaces {
  std::shared_ptr<Font> regular, bold, italic, boldItalic;
  const Font& Get(bool b, bool i) const;
  // The faces of a regular face's file: "X.ttf" with "X-Bold.ttf", "X-Oblique.ttf"
  // and "X-BoldOblique.ttf" beside it (the regular face stands in for a missing one).
  static FontFaces Load(const std::string& regularPath);
};

struct TextSettings {
  Vec2 size{100, 100};  // the rectangle
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool truncate = true;
  float lineSpacing = 1;
  bool bestFit = false;
  int minSize = 10, maxSize = 40;
  float pixelScale = 1;
  float fontSize = 14;  // the label's own size (best fit scales from it)
};

struct TextQuad {
  Vec2 min{0}, max{0};        // in the rectangle, from its lower-left corner
  Vec2 uvMin{0}, uvMax{0};
  std::shared_ptr<Texture2D> texture;
  TextStyle style;
  // The glyph's cell (pen advance by line height), for link hits.
  Vec2 cellMin{0}, cellMax{0};
};

struct TextLayoutResult {
  std::vector<TextQuad> quads;
  float width = 0;   // the widest line
  float height = 0;  // all lines
  int lines = 0;
  int shownLines = 0;
  float scale = 1;   // of the best fit
};

TextLayoutResult LayoutText(const ParsedText& text, const FontFaces& faces, const TextSettings& settings);

}  // namespace engine::ui
