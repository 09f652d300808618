/*
 * Lays out parsed rich text as positioned, textured glyph quads. LayoutAt runs the passes in
 * order: ShapeAll turns spans into a flat list of items, BreakLines cuts the list into index
 * ranges, Measure gives these their sizes, and the quads are then placed from the top line down.
 * LayoutText calls it once at the text's own size or, for best fit, tries sizes without making
 * quads and then lays out the chosen one. Positions have y pointing up from the lower-left corner.
 */
#include "engine/ui/TextGenerator.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <mutex>
#include <string>

#include "engine/serial/Assets.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine::ui {

// Falls back to the nearest face present: bold italic tries its own face, then bold, then italic,
// then regular. The regular face must be set, since it is dereferenced without a check.
const Font& FontFaces::Get(bool b, bool i) const {
  if (b && i && boldItalic) return *boldItalic;
  if (b && bold) return *bold;
  if (i && italic) return *italic;
  return *regular;
}

FontFaces FontFaces::Load(const std::string& regularPath) {
  // Every label asks for its faces when it is made: the look-up of the sibling files is
  // done once per font and assets folder.
  static std::mutex mutex;
  static std::map<std::string, FontFaces> loaded;
  const std::string key = Assets::Root() + '\n' + regularPath;
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
  }
  // Files are loaded without the lock. If two threads load the same key, emplace keeps the entry
  // stored first.
  FontFaces f;
  f.regular = Font::Shared(regularPath);
  const std::filesystem::path p(regularPath);
  auto sibling = [&](const char* suffix) -> std::shared_ptr<Font> {
    // "fonts/DejaVuSans.ttf" with "-Bold" becomes "fonts/DejaVuSans-Bold.ttf". A file that does
    // not exist gives null, which Get passes over.
    const std::string rel = (p.parent_path() / (p.stem().string() + suffix + p.extension().string())).string();
    const std::string full = std::filesystem::path(rel).is_absolute() ? rel : Assets::Path(rel);
    if (!std::filesystem::exists(full)) return nullptr;
    return Font::Shared(rel);
  };
  f.bold = sibling("-Bold");
  f.italic = sibling("-Oblique");
  f.boldItalic = sibling("-BoldOblique");
  std::lock_guard<std::mutex> lock(mutex);
  loaded.emplace(key, f);
  return f;
}

namespace {

constexpr int kMaxRaster = 128;

// A shaped glyph or a newline marker, with advance and offset in layout units. The font and style
// are borrowed: the style lives in the Shaped that holds the item, the font in the caller's faces.
struct Item {
  uint32_t glyph = 0;
  float advance = 0;
  Vec2 offset{0};
  const Font* font = nullptr;
  int rasterSize = 0;
  const TextStyle* style = nullptr;
  bool space = false;
  bool newline = false;
};

// The range is half open and leaves out the newline that ended the line.
struct Line {
  size_t begin = 0, end = 0;  // items
  float width = 0;
  float ascent = 0, descent = 0, height = 0;
};

struct Shaped {
  std::vector<Item> items;
  std::vector<TextStyle> styles;
};

Shaped ShapeAll(const ParsedText& text, const FontFaces& faces, float scale, float pixelScale) {
  Shaped out;
  out.styles.reserve(text.spans.size());
  for (const TextSpan& span : text.spans) {
    TextStyle st = span.style;
    st.size = std::clamp(st.size * scale, RichText::kMinSize, RichText::kMaxSize);
    out.styles.push_back(st);
  }
  // Items point into out.styles, so this loop starts after the last style is added; later growth
  // of that vector would leave the pointers dangling.
  for (size_t s = 0; s < text.spans.size(); ++s) {
    const TextSpan& span = text.spans[s];
    const TextStyle& st = out.styles[s];
    const Font& font = faces.Get(st.bold, st.italic);
    // Glyphs are rasterized at most kMaxRaster pixels high and drawn larger.
    const int raster = std::clamp(static_cast<int>(std::lround(st.size * pixelScale)), 1, kMaxRaster);
    // A size of 20 at pixelScale 2 is rasterized at 40, so k is 0.5 and an advance of 11 pixels
    // becomes 5.5 units. Dividing by the rounded raster size keeps the layout at the exact style
    // size.
    const float k = st.size / raster;  // raster pixels to layout units
    size_t start = 0;
    // The <= lets the empty piece after a final newline, or an empty span, pass through once and
    // reach the break.
    while (start <= span.text.size()) {
      const size_t nl = span.text.find('\n', start);
      const std::string piece = span.text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
      for (const auto& g : font.Shape(piece, raster)) {
        Item it;
        it.glyph = g.glyph;
        it.advance = g.advance * k;
        it.offset = g.offset * k;
        it.font = &font;
        it.rasterSize = raster;
        it.style = &out.styles[s];
        it.space = g.cluster < piece.size() && (piece[g.cluster] == ' ' || piece[g.cluster] == '\t');
        out.items.push_back(it);
      }
      if (nl == std::string::npos) break;
      Item br;
      br.newline = true;
      br.style = &out.styles[s];
      br.font = &font;
      out.items.push_back(br);
      start = nl + 1;
    }
  }
  return out;
}

// With advances of 10 and a width of 40, "ab cd" overflows at d (40 + 10). The line ends after the
// space, as items 0 to 2, and the next one starts with c, so pen is 10 again before d is added.
std::vector<Line> BreakLines(const std::vector<Item>& items, bool wrap, float width) {
  std::vector<Line> lines;
  Line cur;
  float pen = 0;
  size_t lastSpace = SIZE_MAX;
  auto finish = [&](size_t end) {
    cur.end = end;
    lines.push_back(cur);
    cur = Line();
    cur.begin = end;
    pen = 0;
    lastSpace = SIZE_MAX;
  };
  for (size_t i = 0; i < items.size(); ++i) {
    const Item& it = items[i];
    if (it.newline) {
      finish(i);
      cur.begin = i + 1;
      continue;
    }
    // Spaces do not start a new line but hang over the edge. The test i > cur.begin leaves at
    // least one item on a line, so even a width of 0 makes progress.
    if (wrap && !it.space && pen + it.advance > width + 1e-3f && i > cur.begin) {
      if (lastSpace != SIZE_MAX && lastSpace + 1 > cur.begin) {
        finish(lastSpace + 1);
        // The items moved to the new line have already been passed, so their advances are added
        // again.
        for (size_t k = cur.begin; k < i; ++k) pen += items[k].advance;
      } else {
        // No space to break at, so the word itself is split before this item.
        finish(i);
      }
    }
    if (it.space) lastSpace = i;
    pen += it.advance;
  }
  // The last line is added even when empty, so empty text has one line and "a" followed by a
  // newline has two.
  cur.end = items.size();
  lines.push_back(cur);
  return lines;
}

void Measure(std::vector<Line>& lines, const std::vector<Item>& items, const FontFaces& faces, float baseSize,
             float spacing) {
  for (Line& l : lines) {
    float w = 0, visible = 0;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Item& it = items[i];
      if (it.newline) continue;
      w += it.advance;
      if (!it.space) visible = w;  // trailing spaces take no room
      // Metrics for size 1 are scaled by the item's own size, so the largest text on a line sets
      // its height.
      const auto m = it.font->LineMetrics(1);
      l.ascent = std::max(l.ascent, m.ascent * it.style->size);
      l.descent = std::max(l.descent, m.descent * it.style->size);
      l.height = std::max(l.height, m.lineHeight * it.style->size * spacing);
    }
    l.width = visible;
    // An empty line, as between two newlines, has no item to measure and takes its height from the
    // regular face at the base size.
    if (l.height == 0) {
      const auto m = faces.regular->LineMetrics(1);
      l.ascent = m.ascent * baseSize;
      l.descent = m.descent * baseSize;
      l.height = m.lineHeight * baseSize * spacing;
    }
  }
}

TextLayoutResult LayoutAt(const ParsedText& text, const FontFaces& faces, const TextSettings& s, float scale,
                          float baseSize, bool emit) {
  TextLayoutResult r;
  r.scale = scale;
  const Shaped shaped = ShapeAll(text, faces, scale, std::max(s.pixelScale, 0.01f));
  std::vector<Line> lines = BreakLines(shaped.items, s.wrap, std::max(s.size.x, 0.0f));
  Measure(lines, shaped.items, faces, baseSize * scale, std::isfinite(s.lineSpacing) ? s.lineSpacing : 1.0f);
  r.lines = static_cast<int>(lines.size());
  float total = 0;
  int shown = 0;
  for (const Line& l : lines) {
    if (s.truncate && total + l.height > s.size.y + 1e-3f) break;
    total += l.height;
    r.width = std::max(r.width, l.width);
    ++shown;
  }
  // The height counts hidden lines too, while the width above covers shown ones.
  float all = 0;
  for (const Line& l : lines) all += l.height;
  r.height = all;
  r.shownLines = shown;
  if (!emit) return r;
  const int a = static_cast<int>(s.alignment);
  // The alignment counts columns, then rows: 5 gives ax = 1 (right) and ay = 0.5 (middle).
  const float ax = (a % 3) * 0.5f, ay = (a / 3) * 0.5f;
  // With a height of 100, a total of 40 and ay = 0.5, top is 70 and the last line ends at 30.
  float top = s.size.y - (s.size.y - total) * ay;
  // Holds a quad's index, not its address, because r.quads still grows. The atlas pointer stays
  // valid through `used`.
  struct Pending {
    size_t quad;
    GlyphAtlas* atlas;
    int page;
  };
  std::vector<Pending> pending;
  std::vector<std::shared_ptr<GlyphAtlas>> used;
  for (int li = 0; li < shown; ++li) {
    const Line& l = lines[li];
    const float baseline = top - l.ascent;
    float pen = (s.size.x - l.width) * ax;
    for (size_t i = l.begin; i < l.end; ++i) {
      const Item& it = shaped.items[i];
      if (it.newline) continue;
      GlyphAtlas* atlasPtr = nullptr;
      for (auto& a : used)
        if (a->PixelSize() == it.rasterSize && &a->GetFont() == it.font) atlasPtr = a.get();
      if (!atlasPtr) {
        used.push_back(it.font->Atlas(it.rasterSize));
        atlasPtr = used.back().get();
      }
      GlyphAtlas& atlas = *atlasPtr;
      const AtlasGlyph& g = atlas.Get(it.glyph);
      // A glyph with no page gets no quad but still moves the pen.
      if (g.page >= 0) {
        const float k = it.style->size / it.rasterSize;
        TextQuad q;
        // The bearing gives the glyph's left and top edges relative to pen and baseline, so its
        // height is subtracted for the lower edge.
        q.min = {pen + it.offset.x + g.bearing.x * k, baseline + it.offset.y + (g.bearing.y - g.size.y) * k};
        q.max = q.min + g.size * k;
        q.uvMin = g.uvMin;
        q.uvMax = g.uvMax;
        q.style = *it.style;
        q.cellMin = {pen, top - l.height};
        q.cellMax = {pen + it.advance, top};
        pending.push_back({r.quads.size(), &atlas, g.page});
        r.quads.push_back(std::move(q));
      }
      pen += it.advance;
    }
    top -= l.height;
  }
  // Textures are assigned after the glyphs have all been requested and the atlases flushed, so one
  // flush per atlas serves the whole text.
  for (auto& atlas : used) atlas->Flush();
  for (const Pending& p : pending) r.quads[p.quad].texture = p.atlas->Page(p.page);
  return r;
}

}  // namespace

TextLayoutResult LayoutText(const ParsedText& text, const FontFaces& faces, const TextSettings& s) {
  const float base = std::clamp(std::isfinite(s.fontSize) ? s.fontSize : 14.0f, RichText::kMinSize, RichText::kMaxSize);
  if (!s.bestFit) return LayoutAt(text, faces, s, 1.0f, base, true);
  // The largest whole size in min..max (scaling every size of the text alike) that fits.
  const int lo0 = std::clamp(s.minSize, 1, 512), hi0 = std::clamp(std::max(s.minSize, s.maxSize), 1, 512);
  // Tried without quads. A size fits if no line is cut off, the height fits and, when not
  // wrapping, the widest line fits as well.
  auto fits = [&](int size) {
    TextLayoutResult r = LayoutAt(text, faces, s, size / base, base, false);
    return r.shownLines == r.lines && r.height <= s.size.y + 1e-3f && (s.wrap || r.width <= s.size.x + 1e-3f);
  };
  // Halves the range: for 10..40 it tries 25, then 33 if that fits or 17 if not. If nothing fits,
  // best remains the smallest size.
  int lo = lo0, hi = hi0, best = lo0;
  while (lo <= hi) {
    const int mid = (lo + hi) / 2;
    if (fits(mid)) {
      best = mid;
      lo = mid + 1;
    } else {
      hi = mid - 1;
    }
  }
  // Scaling by best / base keeps proportions: with base 14 and best 28, a span of size 20 is laid
  // out at 40, within the limits ShapeAll applies.
  return LayoutAt(text, faces, s, best / base, base, true);
}

}  // namespace engine::ui
