/*
 * Rasterizes glyphs through the font when first asked for and packs them in rows, left to right
 * and then downwards, into CPU copies of the pages. Get changes only those copies and marks them
 * dirty; Flush turns them into textures, so a page has no texture until the first Flush after it
 * was begun.
 */
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/Image.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"

namespace engine::ui {

GlyphAtlas::GlyphAtlas(const Font& font, int pixelSize) : font_(font), pixelSize_(pixelSize) {}
GlyphAtlas::~GlyphAtlas() = default;

const AtlasGlyph& GlyphAtlas::Get(uint32_t glyphIndex) {
  auto it = glyphs_.find(glyphIndex);
  if (it != glyphs_.end()) return it->second;
  AtlasGlyph g;
  std::vector<uint8_t> alpha;
  int w = 0, h = 0, left = 0, top = 0;
  if (font_.RenderGlyph(glyphIndex, pixelSize_, alpha, w, h, left, top) && w > 0 && h > 0 && w < kPageSize - 2 &&
      h < kPageSize - 2) {
    // Shelf packing with a pixel of space around each glyph.
    auto newPage = [this] {
      PageData p;
      p.rgba.assign(static_cast<size_t>(kPageSize) * kPageSize * 4, 0);
      for (size_t i = 0; i < p.rgba.size(); i += 4) p.rgba[i] = p.rgba[i + 1] = p.rgba[i + 2] = 255;
      pages_.push_back(std::move(p));
    };
    if (pages_.empty()) newPage();
    const bool full = static_cast<int>(pages_.size()) >= kMaxPages;
    const bool wraps = pages_.back().x + w + 1 > kPageSize;
    const int rowY = wraps ? pages_.back().y + pages_.back().rowHeight + 1 : pages_.back().y;
    // Decided before the row is moved, so a glyph that no longer fits leaves the space for smaller
    // ones. It is stored with page -1 and not tried again.
    if (rowY + h + 1 > kPageSize && full) return glyphs_.emplace(glyphIndex, g).first->second;
    if (wraps) {
      PageData& row = pages_.back();
      row.x = 1;
      row.y += row.rowHeight + 1;
      row.rowHeight = 0;
    }
    if (pages_.back().y + h + 1 > kPageSize) newPage();
    // Taken only now, as newPage may have moved the vector's elements.
    PageData& p = pages_.back();
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) p.rgba[(static_cast<size_t>(p.y + y) * kPageSize + p.x + x) * 4 + 3] = alpha[y * w + x];
    g.page = static_cast<int>(pages_.size()) - 1;
    // Picture rows run from the top; texture coordinates from the bottom.
    g.uvMin = {float(p.x) / kPageSize, 1.0f - float(p.y + h) / kPageSize};
    // A glyph 20 wide and 24 high at (1, 1) spans u from 1/512 to 21/512 and v from 487/512 to
    // 511/512.
    g.uvMax = {float(p.x + w) / kPageSize, 1.0f - float(p.y) / kPageSize};
    g.size = {float(w), float(h)};
    g.bearing = {float(left), float(top)};
    p.x += w + 1;
    p.rowHeight = std::max(p.rowHeight, h);
    p.dirty = true;
  }
  // Failed and empty glyphs are cached too. References into an unordered_map survive later
  // insertions, so a caller may keep the result while the atlas lives.
  return glyphs_.emplace(glyphIndex, g).first->second;
}

void GlyphAtlas::Flush() {
  for (PageData& p : pages_) {
    if (!p.dirty) continue;
    p.dirty = false;
    engine::Image img(kPageSize, kPageSize);
    std::memcpy(img.Data(), p.rgba.data(), p.rgba.size());
    if (p.texture) {
      // The texture object stays the same, so those holding it see the new glyphs.
      p.texture->SetImage(std::move(img));
    } else {
      p.texture = std::make_shared<Texture2D>(std::move(img), false);
      p.texture->wrap = WrapMode::Clamp;
      p.texture->name = "glyphs";
    }
  }
}

}  // namespace engine::ui
