#pragma once
// Glyph pictures of one font face at one pixel size, packed on demand into
// pages of one texture each (white, the coverage in alpha). Pages are uploaded
// after a change when Flush is called.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
class Font;
class Texture2D;
}  // namespace engine

namespace engine::ui {

struct AtlasGlyph {
  int page = -1;        // -1: nothing to draw (a space)
  Vec2 uvMin{0}, uvMax{0};
  Vec2 size{0};         // pixels
  Vec2 bearing{0};      // left edge from the pen, top edge above the baseline
};

class GlyphAtlas {
 public:
  static constexpr int kPageSize = 512;
  // Pages one atlas may fill; glyphs beyond them are not drawn.
  static constexpr int kMaxPages = 4;
  GlyphAtlas(const Font& font, int pixelSize);
  ~GlyphAtlas();

  // The glyph (by the font's glyph index), rasterized on first use.
  const AtlasGlyph& Get(uint32_t glyphIndex);
  // Uploads the pages changed since the last call.
  void Flush();
  const std::shared_ptr<Texture2D>& Page(int i) const { return pages_.at(i).texture; }
  int PageCount() const { return static_cast<int>(pages_.size()); }
  int PixelSize() const { return pixelSize_; }
  const Font& GetFont() const { return font_; }
  size_t GlyphCount() const { return glyphs_.size(); }

 private:
  struct PageData {
    std::vector<uint8_t> rgba;
    std::shared_ptr<Texture2D> texture;
    int x = 1, y = 1, rowHeight = 0;
    bool dirty = false;
  };
  const Font& font_;
  int pixelSize_;
  std::unordered_map<uint32_t, AtlasGlyph> glyphs_;
  std::vector<PageData> pages_;
};

}  // namespace engine::ui
