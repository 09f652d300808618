/*
 * Draws the desktop's buttons and wallpaper into one 256 x 256 image and writes it beside a JSON
 * atlas that names each sprite's rectangle. An icon is a yes-or-no test for a point in its 48 x 48
 * cell; DrawIcon samples that test several times a pixel and turns the share of hits into alpha.
 * Icons() ties a name, a cell and a test together, and WriteDesktopSprites walks that table for
 * both the pixels and the atlas entries, so the two agree. DesktopSprite builds the reference by
 * which other code asks for a sprite.
 */
#include "game/modes/authoring/DesktopSprites.h"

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

// True inside the shape, at a point in the sprite's pixels (y down).
using Shape = std::function<bool(float x, float y)>;

// `x` and `y` are the top-left pixel of the icon's cell in the atlas, while `inside` takes points
// relative to that cell, from 0 to 48.
struct Icon {
  const char* name;
  int x, y;
  Shape inside;
};

// The shapes use 24 as their centre and the table places its cells in steps of 48, so this size
// can't change alone.
constexpr int kIcon = 48;

float Segment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(ax + dx * t - px, ay + dy * t - py);
}

// A triangle pointing right (or left) between x0 and x1, centred on y 24.
bool Triangle(float x, float y, float x0, float x1, bool right) {
  // `u` runs from 0 at the base to 1 at the tip, and the half-height shrinks with it. For "play"
  // (13 to 39), x = 13 gives 16 pixels either side of the middle, x = 26 gives 8 and x = 39 gives
  // 0.
  const float u = right ? (x - x0) / (x1 - x0) : (x1 - x) / (x1 - x0);
  return u >= 0 && u <= 1 && std::fabs(y - 24) <= 16 * (1 - u);
}

// Corner brackets of a square of half-size h, pointing out (full screen) or in.
bool Brackets(float x, float y, bool outward) {
  // Folding the point about the centre maps the four quarters onto one, so a single corner's two
  // arms draw all four brackets.
  const float cx = std::fabs(x - 24), cy = std::fabs(y - 24);
  const float h = 17, len = 9, w = 2.2f;
  if (outward) return (std::fabs(cx - h) <= w && cy >= h - len && cy <= h + w) || (std::fabs(cy - h) <= w && cx >= h - len && cx <= h + w);
  const float g = 6;
  return (std::fabs(cx - g) <= w && cy >= g && cy <= g + len) || (std::fabs(cy - g) <= w && cx >= g && cx <= g + len);
}

// A ring with a gap at the top right and an arrow head at the gap.
bool Repeat(float x, float y) {
  const float d = std::hypot(x - 24, y - 24);
  // `y` grows downwards, so it is subtracted from 24 to make angles run counter-clockwise. The gap
  // from 0.25 to 1.1 radians, about 14 to 63 degrees, then falls at the top right.
  const float angle = std::atan2(24 - y, x - 24);
  const bool arc = d >= 13 && d <= 17.5f && !(angle > 0.25f && angle < 1.1f);
  // The head: a small triangle at the arc's end (top right), pointing down-left.
  const float hx = 24 + 15.2f * std::cos(1.1f), hy = 24 - 15.2f * std::sin(1.1f);
  // The sum of the two distances gives a diamond around the arc's end at about (30.9, 10.4), and
  // the limit on `x` cuts off its right side.
  const bool tip = std::fabs(x - hx) + std::fabs(y - hy) <= 6.5f && x <= hx + 1;
  return arc || tip;
}

std::vector<Icon> Icons() {
  return {
      {"play", 0, 0, [](float x, float y) { return Triangle(x, y, 13, 39, true); }},
      {"previous", 48, 0,
       [](float x, float y) { return Triangle(x, y, 14, 36, false) || (x >= 9 && x <= 14 && std::fabs(y - 24) <= 15); }},
      {"next", 96, 0,
       [](float x, float y) { return Triangle(x, y, 12, 34, true) || (x >= 34 && x <= 39 && std::fabs(y - 24) <= 15); }},
      {"fullscreen", 144, 0, [](float x, float y) { return Brackets(x, y, true); }},
      {"minimize", 192, 0, [](float x, float y) { return Brackets(x, y, false); }},
      {"repeat", 0, 48, [](float x, float y) { return Repeat(x, y); }},
      {"repeatOn", 48, 48,
       [](float x, float y) { return Repeat(x, y) || std::hypot(x - 24, y - 24) <= 5; }},
      {"pause", 144, 48,
       [](float x, float y) { return std::fabs(y - 24) <= 15 && (std::fabs(x - 17) <= 4.5f || std::fabs(x - 31) <= 4.5f); }},
      {"download", 96, 48,
       [](float x, float y) {
         const bool shaft = std::fabs(x - 24) <= 3 && y >= 8 && y <= 26;
         // The half-width equals the distance to y = 34, so the head is 12 pixels either side at y
         // = 22 and closes to a point at y = 34.
         const bool head = y >= 22 && y <= 34 && std::fabs(x - 24) <= (34 - y);
         const bool tray = y >= 37 && y <= 41 && x >= 9 && x <= 39;
         return shaft || head || tray;
       }},
  };
}

void DrawIcon(engine::Image& img, const Icon& icon) {
  // Sixteen sample points a pixel, at offsets 0.125, 0.375, 0.625 and 0.875 both ways. A pixel
  // with 8 hits gets alpha lround(127.5) = 128.
  constexpr int kSub = 4;
  for (int y = 0; y < kIcon; ++y)
    for (int x = 0; x < kIcon; ++x) {
      int n = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) n += icon.inside(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub) ? 1 : 0;
      // The colour stays white even where alpha is 0, so filtering at an icon's edge blends in no
      // dark fringe, and a tint multiplies cleanly.
      img.At(icon.x + x, icon.y + y) = {255, 255, 255, static_cast<uint8_t>(std::lround(255.0f * n / (kSub * kSub)))};
    }
}

// The wallpaper: a dusk gradient with soft hills and a grid of faint lines, 256 x 144.
void DrawWallpaper(engine::Image& img, int ox, int oy) {
  constexpr int w = 256, h = 144;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const float v = static_cast<float>(y) / h, u = static_cast<float>(x) / w;
      float r = 0.10f + 0.18f * v, g = 0.16f + 0.20f * v, b = 0.30f + 0.12f * v;
      // The hill lines are heights in `v`, which grows downwards: hill1 lies within 0.62..0.78 and
      // hill2 within 0.75..0.85. Where a pixel is below both, red falls to 0.65 * 0.7 = 0.455 of
      // the gradient's.
      const float hill1 = 0.70f + 0.08f * std::sin(u * 6.3f + 0.6f);
      const float hill2 = 0.80f + 0.05f * std::sin(u * 9.1f + 2.0f);
      if (v > hill1) {
        r *= 0.65f;
        g *= 0.75f;
        b *= 0.80f;
      }
      if (v > hill2) {
        r *= 0.7f;
        g *= 0.75f;
        b *= 0.8f;
      }
      // A round falloff centred at 72% across and 55% down. It is added after the hills are
      // darkened, so it lights them too.
      const float glow = std::exp(-((u - 0.72f) * (u - 0.72f) * 40 + (v - 0.55f) * (v - 0.55f) * 60));
      r += 0.35f * glow;
      g += 0.22f * glow;
      b += 0.10f * glow;
      if (x % 32 == 0 || y % 32 == 0) {
        r += 0.02f;
        g += 0.03f;
        b += 0.04f;
      }
      // The clamp comes before the cast because the added light could take a channel past 1, which
      // would not fit a byte.
      auto c = [](float f) { return static_cast<uint8_t>(std::lround(255.0f * std::clamp(f, 0.0f, 1.0f))); };
      img.At(ox + x, oy + y) = {c(r), c(g), c(b), 255};
    }
}

}  // namespace

// Joins the strings without checking that the atlas holds `name`; `name` must not be null.
std::string DesktopSprite(const char* name) { return std::string("ui/desktop.atlas.json#") + name; }

std::vector<std::string> WriteDesktopSprites() {
  engine::Image img(256, 256, {255, 255, 255, 0});
  // The ordered kind of JSON keeps keys as inserted, so the atlas file lists its sprites in the
  // order of Icons().
  nlohmann::ordered_json atlas;
  atlas["texture"] = "desktop.png";
  atlas["pixelsPerUnit"] = 100;
  atlas["sprites"] = nlohmann::ordered_json::object();
  for (const Icon& icon : Icons()) {
    DrawIcon(img, icon);
    atlas["sprites"][icon.name] = {{"rect", {icon.x, icon.y, kIcon, kIcon}}};
  }
  // The icons end at row 96, so starting at 104 leaves 8 clear rows between them and the
  // wallpaper, which ends at row 248.
  DrawWallpaper(img, 0, 104);
  // The rectangle is 2 pixels inside the drawn picture on all four sides, so filtering at its edge
  // meets more wallpaper rather than a neighbour or empty pixels. It also leaves out the grid
  // lines at column 0 and row 0.
  atlas["sprites"]["wallpaper"] = {{"rect", {2, 106, 252, 140}}};
  const std::string dir = engine::Assets::Path("ui");
  std::filesystem::create_directories(dir);
  const std::string png = dir + "/desktop.png", json = dir + "/desktop.atlas.json";
  const auto bytes = img.EncodePng();
  WriteAuthoredBytes(png, std::string(bytes.begin(), bytes.end()));
  WriteAuthoredBytes(json, atlas.dump(2) + "\n");
  return {png, json};
}

}  // namespace Varnholt::Strideon::Authoring
