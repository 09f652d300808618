/*
 * Draws the widget shapes as small formulas sampled into one picture, and describes where they lie
 * in a JSON text. An Entry gives a sprite's place, slice borders, coverage and grey level; Draw
 * turns that into pixels and Extrude pads the edges, so the drawing must come first.
 * DrawWidgetSprites does both for each entry and returns the bytes in memory, which
 * AuthorWidgetSprites then writes to the ui folder.
 */
#include "game/ui/authoring/WidgetSprites.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"

namespace Varnholt::Strideon::Authoring {

namespace {

// Coverage 0..1 at a point in the sprite's pixels (y down), and the grey level there.
using Alpha = std::function<float(float x, float y)>;
using Shade = std::function<float(float x, float y)>;

// The lambdas see coordinates local to the sprite, while x and y place it in the atlas. Shade
// falls back to white, so an entry may leave it out.
struct Entry {
  const char* name;
  int x, y, w, h;
  int border[4];  // left, bottom, right, top
  Alpha alpha;
  Shade shade = [](float, float) { return 1.0f; };
};

// The distance from (x, y) to a rounded rectangle's edge, negative inside.
float RoundedBoxDistance(float x, float y, float x0, float y0, float x1, float y1, float r) {
  const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  const float inside = std::min({x - x0, x1 - x, y - y0, y1 - y});
  // Beside a straight edge the nearest side decides: (32, 2) in the 64 px box gives -2. The corner
  // squares measure from an arc's centre instead: (0, 0) with radius 24 gives hypot(24, 24) - 24,
  // about 9.9, which is outside.
  if ((x >= x0 + r && x <= x1 - r) || (y >= y0 + r && y <= y1 - r)) return -inside;
  return std::hypot(x - cx, y - cy) - r;
}

// Coverage of a filled shape given its signed distance, with a one-pixel ramp.
float Cover(float distance) { return std::clamp(0.5f - distance, 0.0f, 1.0f); }

void Draw(engine::Image& img, const Entry& e) {
  constexpr int kSub = 4;
  for (int y = 0; y < e.h; ++y)
    for (int x = 0; x < e.w; ++x) {
      float a = 0, g = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          // Sixteen sample points per pixel, at offsets 0.125, 0.375, 0.625 and 0.875 both ways,
          // are averaged to smooth the edges.
          const float px = x + (sx + 0.5f) / kSub, py = y + (sy + 0.5f) / kSub;
          a += e.alpha(px, py);
          g += e.shade(px, py);
        }
      a /= kSub * kSub;
      g /= kSub * kSub;
      const auto level = static_cast<uint8_t>(std::lround(255.0f * std::clamp(g, 0.0f, 1.0f)));
      img.At(e.x + x, e.y + y) = {level, level, level, static_cast<uint8_t>(std::lround(255.0f * a))};
    }
}

// Copies the edge pixels 2 px outwards, so filtering never mixes in a neighbour.
void Extrude(engine::Image& img, const Entry& e) {
  for (int d = 1; d <= 2; ++d)
    for (int y = e.y - d; y < e.y + e.h + d; ++y)
      for (int x = e.x - d; x < e.x + e.w + d; ++x) {
        if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
        if (x >= e.x && x < e.x + e.w && y >= e.y && y < e.y + e.h) continue;
        // The clamped source lies inside the sprite, so the second pass reads drawn pixels and not
        // the first pass's copies.
        img.At(x, y) = img.At(std::clamp(x, e.x, e.x + e.w - 1), std::clamp(y, e.y, e.y + e.h - 1));
      }
}

}  // namespace

std::string WidgetSprite(const char* name) { return std::string("ui/widgets.atlas.json#") + name; }

WidgetAtlas DrawWidgetSprites() {
  const Entry entries[] = {
      {"soft_circle", 0, 0, 128, 128, {0, 0, 0, 0},
       [](float x, float y) {
         // Solid to 60 % of the radius, then a smooth fall to nothing at the edge.
         const float d = std::hypot(x - 64, y - 64) / 63.0f;
         // At 0.8 of the radius f is 0.5 and the smoothstep also gives 0.5.
         const float f = std::clamp((1.0f - d) / 0.4f, 0.0f, 1.0f);
         return f * f * (3 - 2 * f);
       }},
      {"rounded", 132, 0, 64, 64, {24, 24, 24, 24},
       [](float x, float y) { return Cover(RoundedBoxDistance(x, y, 0, 0, 64, 64, 24)); }},
      {"spinner_ring", 0, 132, 128, 128, {0, 0, 0, 0},
       [](float x, float y) {
         const float d = std::hypot(x - 64, y - 64);
         // The smaller coverage keeps the overlap of a disc of radius 63 and the outside of radius
         // 50, a ring 13 px wide.
         return std::min(Cover(d - 63), Cover(50 - d));
       }},
      {"line", 132, 68, 32, 16, {8, 0, 8, 0},
       [](float x, float y) {
         // A bar 16 px thick whose ends are half circles within the 8 px borders.
         const float cx = std::clamp(x, 8.0f, 24.0f);
         return Cover(std::hypot(x - cx, y - 8) - 7.5f);
       }},
      {"button", 200, 0, 48, 48, {16, 16, 16, 16},
       [](float x, float y) { return Cover(RoundedBoxDistance(x, y, 0, 0, 48, 48, 12)); },
       [](float, float y) { return 1.0f - 0.18f * (y / 48.0f); }},
      {"button_outline", 200, 52, 48, 48, {16, 16, 16, 16},
       [](float x, float y) {
         const float d = RoundedBoxDistance(x, y, 0, 0, 48, 48, 12);
         return std::min(Cover(d), Cover(-3 - d));
       }},
  };
  // Sprites lie 4 px apart, room for two 2 px paddings: soft_circle's ends at x 130, where
  // rounded's begins. A new entry needs the same gap.
  engine::Image img(256, 264, {255, 255, 255, 0});
  nlohmann::ordered_json atlas;
  atlas["texture"] = "widgets.png";
  atlas["pixelsPerUnit"] = 100;
  atlas["sprites"] = nlohmann::ordered_json::object();
  for (const Entry& e : entries) {
    Draw(img, e);
    Extrude(img, e);
    nlohmann::ordered_json s;
    s["rect"] = {e.x, e.y, e.w, e.h};
    // Sprites without slicing get no border key at all.
    if (e.border[0] || e.border[1] || e.border[2] || e.border[3])
      s["border"] = {e.border[0], e.border[1], e.border[2], e.border[3]};
    atlas["sprites"][e.name] = s;
  }
  const auto bytes = img.EncodePng();
  return {std::string(bytes.begin(), bytes.end()), atlas.dump(2) + "\n"};
}

std::vector<std::string> AuthorWidgetSprites() {
  const WidgetAtlas atlas = DrawWidgetSprites();
  const std::string dir = engine::Assets::Path("ui");
  std::filesystem::create_directories(dir);
  WriteAuthoredBytes(dir + "/widgets.png", atlas.png);
  WriteAuthoredBytes(dir + "/widgets.atlas.json", atlas.json);
  return {dir + "/widgets.png", dir + "/widgets.atlas.json"};
}

}  // namespace Varnholt::Strideon::Authoring
