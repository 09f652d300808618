#pragma once
// A TrueType/OpenType font read with FreeType, rasterizing one line of UTF-8
// text into an 8-bit coverage image. Knows nothing of the renderer.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/math/Math.h"

namespace engine {
namespace ui {
class GlyphAtlas;
}

// One line of text as coverage (0 transparent .. 255 solid), rows top to bottom.
struct TextBitmap {
  int width = 0;
  int height = 0;
  // Rows from the top of the image down to the baseline.
  int baseline = 0;
  std::vector<uint8_t> alpha;

  bool Empty() const { return width == 0 || height == 0; }
  uint8_t At(int x, int y) const { return alpha[static_cast<size_t>(y) * width + x]; }
  // Straight (not premultiplied) RGBA: the colour everywhere, its alpha times the coverage.
  std::vector<uint8_t> ToRgba(const Vec4& color) const;
};

class Font {
 public:
  // Reads a font file (absolute, or relative to the assets folder); throws
  // engine::Error naming the file when FreeType cannot open it.
  static std::shared_ptr<Font> Load(const std::string& path);
  // The same font file loaded once per process.
  static std::shared_ptr<Font> Shared(const std::string& path);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& Path() const { return path_; }
  std::string FamilyName() const;

  // Renders `utf8` at `pixelSize` pixels per em on one line; the image is as
  // wide as the pen's travel and as high as the font's ascent plus descent.
  // Characters the font lacks show its missing-glyph box; a pixel size of 0
  // or less gives an empty image.
  TextBitmap Rasterize(const std::string& utf8, int pixelSize) const;
  // Width and height Rasterize would give.
  glm::ivec2 Measure(const std::string& utf8, int pixelSize) const;

  // Code points of a UTF-8 string; a malformed byte becomes U+FFFD.
  static std::vector<char32_t> DecodeUtf8(const std::string& utf8);

  // Ascent and descent (both positive) and the distance between baselines, in pixels.
  struct Metrics {
    float ascent = 0, descent = 0, lineHeight = 0;
  };
  Metrics LineMetrics(int pixelSize) const;
  // One shaped glyph: the font's glyph index, the byte offset of the UTF-8
  // text it came from, the pen's advance and the glyph's offset, in pixels.
  struct ShapedGlyph {
    uint32_t glyph = 0;
    uint32_t cluster = 0;
    float advance = 0;
    Vec2 offset{0};
  };
  // Shapes one run of left-to-right text (kerning, ligatures and marks from the font's tables).
  std::vector<ShapedGlyph> Shape(const std::string& utf8, int pixelSize) const;
  // The glyph pictures at one size, made on first use. A font keeps its
  // kMaxAtlases most recently used sizes; a holder keeps an older one alive.
  static constexpr int kMaxAtlases = 16;
  std::shared_ptr<ui::GlyphAtlas> Atlas(int pixelSize) const;
  // Renders one glyph's coverage at a size (for the atlas); false when the font has no picture for it.
  bool RenderGlyph(uint32_t glyph, int pixelSize, std::vector<uint8_t>& alpha, int& width, int& height, int& left,
                   int& top) const;

 private:
  Font() = default;
  struct Face;
  TextBitmap Render(const std::string& utf8, int pixelSize, bool draw) const;

  std::string path_;
  std::unique_ptr<Face> face_;
  struct Shaper;
  std::unique_ptr<Shaper> shaper_;
  struct AtlasEntry {
    std::shared_ptr<ui::GlyphAtlas> atlas;
    uint64_t lastUse = 0;
  };
  mutable std::map<int, AtlasEntry> atlases_;
  mutable uint64_t atlasUses_ = 0;
  mutable std::mutex mutex_;  // FreeType faces are not safe to share between threads
};

}  // namespace engine
