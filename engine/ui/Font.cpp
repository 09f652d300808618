/*
 * Opens a font file with FreeType for pictures and measuring and with HarfBuzz for shaping, and
 * turns text into pixels in two ways. Rasterize and Measure run a whole string through Render,
 * which places glyphs by code point and pair kerning. Shape instead yields glyph indices for the
 * GlyphAtlas that Atlas returns, and that atlas calls back into RenderGlyph for its pictures. The
 * FreeType face holds one current size and one glyph slot, so the methods that load glyphs take
 * mutex_, which is not recursive.
 */
#include "engine/ui/Font.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>

#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb-ot.h>
#include <hb.h>

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"
#include "engine/ui/GlyphAtlas.h"

namespace engine {

// Closes the face before the library, because FT_Done_FreeType also closes faces still open in it
// and a later FT_Done_Face would touch freed memory. The null checks cover a Load that threw half
// way.
struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

std::vector<uint8_t> TextBitmap::ToRgba(const Vec4& color) const {
  auto channel = [](float v) { return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
  const uint8_t r = channel(color.r), g = channel(color.g), b = channel(color.b);
  const float a = std::clamp(color.a, 0.0f, 1.0f);
  std::vector<uint8_t> out(alpha.size() * 4);
  for (size_t i = 0; i < alpha.size(); ++i) {
    out[i * 4 + 0] = r;
    out[i * 4 + 1] = g;
    out[i * 4 + 2] = b;
    // Coverage scales only the alpha: 128 at colour alpha 0.5 gives 64.
    out[i * 4 + 3] = static_cast<uint8_t>(std::lround(alpha[i] * a));
  }
  return out;
}

std::shared_ptr<Font> Font::Load(const std::string& path) {
  std::string full = Assets::Path(path);
  std::shared_ptr<Font> font(new Font());
  font->path_ = full;
  font->face_ = std::make_unique<Face>();
  if (FT_Init_FreeType(&font->face_->library) != 0) throw Error("font " + full + ": FreeType did not start");
  if (FT_New_Face(font->face_->library, full.c_str(), 0, &font->face_->face) != 0)
    throw Error("font " + full + ": cannot be read as a font file");
  FT_Select_Charmap(font->face_->face, FT_ENCODING_UNICODE);
  font->shaper_ = std::make_unique<Shaper>(full);
  return font;
}

// Weak references let a font go with its last holder; a later call loads it afresh. The lock spans
// the load, so two threads asking for one path share one object, and a load that throws leaves an
// empty entry that the next call retries.
std::shared_ptr<Font> Font::Shared(const std::string& path) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<Font>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  if (auto f = cache[path].lock()) return f;
  auto f = Load(path);
  cache[path] = f;
  return f;
}

// HarfBuzz's view of the same file, one scaled font per pixel size.
struct Font::Shaper {
  hb_blob_t* blob = nullptr;
  hb_face_t* face = nullptr;
  std::map<int, hb_font_t*> fonts;
  explicit Shaper(const std::string& path) {
    blob = hb_blob_create_from_file(path.c_str());
    face = hb_face_create(blob, 0);
  }
  ~Shaper() {
    for (auto& [px, f] : fonts) hb_font_destroy(f);
    hb_face_destroy(face);
    hb_blob_destroy(blob);
  }
  hb_font_t* At(int px) {
    auto& f = fonts[px];
    if (!f) {
      f = hb_font_create(face);
      hb_ot_font_set_funcs(f);
      hb_font_set_scale(f, px * 64, px * 64);  // positions in 1/64 pixel
    }
    return f;
  }
};

// Defined here because unique_ptr needs Face and Shaper complete to delete them.
Font::~Font() = default;

// Scales design units straight to pixels, unrounded and without touching the face's current size.
// With 2048 units per em, an ascender of 1900 at 16 pixels gives 14.84. FreeType's descender is
// negative below the baseline, hence the sign change.
Font::Metrics Font::LineMetrics(int pixelSize) const {
  Metrics m;
  if (pixelSize <= 0) return m;
  FT_Face face = face_->face;
  const float scale = float(pixelSize) / float(face->units_per_EM);
  m.ascent = face->ascender * scale;
  m.descent = -face->descender * scale;
  m.lineHeight = face->height * scale;
  return m;
}

std::vector<Font::ShapedGlyph> Font::Shape(const std::string& utf8, int pixelSize) const {
  std::vector<ShapedGlyph> out;
  if (pixelSize <= 0 || utf8.empty()) return out;
  std::lock_guard<std::mutex> lock(mutex_);
  hb_font_t* font = shaper_->At(pixelSize);
  hb_buffer_t* buf = hb_buffer_create();
  hb_buffer_add_utf8(buf, utf8.data(), static_cast<int>(utf8.size()), 0, static_cast<int>(utf8.size()));
  // Set before the guess, which fills in only what is still unset: script and language come from
  // the text, the direction stays.
  hb_buffer_set_direction(buf, HB_DIRECTION_LTR);
  hb_buffer_guess_segment_properties(buf);
  hb_shape(font, buf, nullptr, 0);
  unsigned n = 0;
  hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buf, &n);
  hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buf, &n);
  out.reserve(n);
  // The font's scale makes positions 26.6 numbers, so an advance of 672 is 10.5 pixels. Clusters
  // are byte offsets because the buffer was filled with UTF-8.
  for (unsigned i = 0; i < n; ++i)
    out.push_back({info[i].codepoint, info[i].cluster, pos[i].x_advance / 64.0f,
                   {pos[i].x_offset / 64.0f, pos[i].y_offset / 64.0f}});
  hb_buffer_destroy(buf);
  return out;
}

std::shared_ptr<ui::GlyphAtlas> Font::Atlas(int pixelSize) const {
  std::lock_guard<std::mutex> lock(mutex_);
  auto& e = atlases_[pixelSize];
  // Stamped before any eviction, so the entry just asked for has the highest count and cannot be
  // the oldest. Erasing another map entry leaves the reference valid.
  e.lastUse = ++atlasUses_;
  if (!e.atlas) {
    e.atlas = std::make_shared<ui::GlyphAtlas>(*this, pixelSize);
    // Text in ever new sizes must not gather atlases without end: the least
    // recently used size goes (labels that drew from it keep their pages).
    while (static_cast<int>(atlases_.size()) > kMaxAtlases) {
      auto oldest = atlases_.begin();
      for (auto it = atlases_.begin(); it != atlases_.end(); ++it)
        if (it->second.lastUse < oldest->second.lastUse) oldest = it;
      atlases_.erase(oldest);
    }
  }
  return e.atlas;
}

bool Font::RenderGlyph(uint32_t glyph, int pixelSize, std::vector<uint8_t>& alpha, int& width, int& height, int& left,
                       int& top) const {
  std::lock_guard<std::mutex> lock(mutex_);
  FT_Face face = face_->face;
  if (pixelSize <= 0) return false;
  // Render shares this face and may have left another size set, so the size is compared on each
  // call and changed only if it differs.
  if (face->size->metrics.x_ppem != pixelSize || face->size->metrics.y_ppem != pixelSize)
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return false;
  if (FT_Load_Glyph(face, glyph, FT_LOAD_RENDER) != 0) return false;
  const FT_Bitmap& b = face->glyph->bitmap;
  width = static_cast<int>(b.width);
  height = static_cast<int>(b.rows);
  left = face->glyph->bitmap_left;
  top = face->glyph->bitmap_top;
  alpha.resize(static_cast<size_t>(width) * height);
  // Copied by row since the bitmap's pitch may exceed its width; alpha ends up tightly packed. A
  // space succeeds with width and height 0.
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) alpha[static_cast<size_t>(y) * width + x] = b.buffer[y * b.pitch + x];
  return true;
}

std::string Font::FamilyName() const {
  return face_->face->family_name ? face_->face->family_name : "";
}

std::vector<char32_t> Font::DecodeUtf8(const std::string& s) {
  std::vector<char32_t> out;
  size_t i = 0;
  while (i < s.size()) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    int extra;
    char32_t cp;
    // The lead byte's high bits give the number of continuation bytes, each adding six bits. For
    // C3 A9, the lead leaves 3 and A9 adds 41, so the result is 3 * 64 + 41 = 233, U+00E9.
    if (c < 0x80) { extra = 0; cp = c; }
    else if ((c >> 5) == 0x6) { extra = 1; cp = c & 0x1F; }
    else if ((c >> 4) == 0xE) { extra = 2; cp = c & 0x0F; }
    else if ((c >> 3) == 0x1E) { extra = 3; cp = c & 0x07; }
    else { extra = -1; cp = 0; }
    bool ok = extra >= 0 && i + extra < s.size();
    for (int k = 1; ok && k <= extra; ++k) {
      const unsigned char cc = static_cast<unsigned char>(s[i + k]);
      if ((cc & 0xC0) != 0x80) ok = false;
      else cp = (cp << 6) | (cc & 0x3F);
    }
    if (!ok) {
      out.push_back(U'\uFFFD');
      // Skips a single byte, so decoding resumes at the next possible lead byte; a string ending
      // in E2 82 yields two U+FFFD.
      ++i;
      continue;
    }
    out.push_back(cp);
    i += static_cast<size_t>(extra) + 1;
  }
  return out;
}

TextBitmap Font::Render(const std::string& utf8, int pixelSize, bool draw) const {
  TextBitmap bmp;
  if (pixelSize <= 0) return bmp;
  std::lock_guard<std::mutex> lock(mutex_);
  FT_Face face = face_->face;
  if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelSize)) != 0) return bmp;

  // Both heights are 26.6 numbers, and adding 63 rounds them up: 909, about 14.2 pixels, becomes
  // 15.
  const int ascent = static_cast<int>((face->size->metrics.ascender + 63) >> 6);
  const int descent = static_cast<int>((-face->size->metrics.descender + 63) >> 6);
  const auto codes = DecodeUtf8(utf8);
  const bool kerning = FT_HAS_KERNING(face);

  // First pass: pen travel; second pass: draw into the image.
  for (int pass = draw ? 0 : 1; pass < 2; ++pass) {
    // Measuring alone enters at pass 1 with drawing false and runs once; drawing needs pass 0
    // first to learn the image size.
    const bool drawing = draw && pass == 1;
    if (drawing) bmp.alpha.assign(static_cast<size_t>(bmp.width) * bmp.height, 0);
    long pen = 0;  // 26.6 fixed point
    FT_UInt previous = 0;
    for (char32_t cp : codes) {
      FT_UInt glyph = FT_Get_Char_Index(face, cp);
      if (kerning && previous && glyph) {
        FT_Vector k;
        if (FT_Get_Kerning(face, previous, glyph, FT_KERNING_DEFAULT, &k) == 0) pen += k.x;
      }
      // Both flags yield the same hinted advance, so the pen retraces its measured path. A glyph
      // that fails to load is skipped and previous stays.
      if (FT_Load_Glyph(face, glyph, drawing ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) continue;
      FT_GlyphSlot slot = face->glyph;
      if (drawing) {
        const FT_Bitmap& g = slot->bitmap;
        const int x0 = static_cast<int>((pen + 32) >> 6) + slot->bitmap_left;
        const int y0 = ascent - slot->bitmap_top;
        for (unsigned row = 0; row < g.rows; ++row) {
          const int y = y0 + static_cast<int>(row);
          if (y < 0 || y >= bmp.height) continue;
          for (unsigned col = 0; col < g.width; ++col) {
            const int x = x0 + static_cast<int>(col);
            if (x < 0 || x >= bmp.width) continue;
            uint8_t v = g.buffer[row * g.pitch + col];
            uint8_t& dst = bmp.alpha[static_cast<size_t>(y) * bmp.width + x];
            // Overlapping neighbours keep the stronger coverage; a sum could wrap past 255.
            dst = std::max(dst, v);
          }
        }
      }
      pen += slot->advance.x;
      previous = glyph;
    }
    if (!drawing) {
      bmp.width = static_cast<int>((pen + 63) >> 6);
      bmp.height = codes.empty() ? 0 : ascent + descent;
      bmp.baseline = ascent;
      if (bmp.width == 0) bmp.height = 0;
    }
  }
  return bmp;
}

TextBitmap Font::Rasterize(const std::string& utf8, int pixelSize) const { return Render(utf8, pixelSize, true); }

glm::ivec2 Font::Measure(const std::string& utf8, int pixelSize) const {
  TextBitmap b = Render(utf8, pixelSize, false);
  return {b.width, b.height};
}

}  // namespace engine
