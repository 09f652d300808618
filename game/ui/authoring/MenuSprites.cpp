#include "game/ui/authoring/MenuSprites.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"

namespace Varnholt::Strideon::Authoring {
namespace {

// A picture as a function: the colour (with coverage in alpha) at a point of the sprite's
// pixels, y down. Antialiased by 4 x 4 supersampling.
using Paint = std::function<engine::Rgba8(float x, float y)>;
using Inside = std::function<bool(float x, float y)>;

struct Entry {
  const char* name;
  int x, y, w, h;
  Paint paint;
};

constexpr float kPi = 3.14159265f;

float Segment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(ax + dx * t - px, ay + dy * t - py);
}

bool RoundedBox(float x, float y, float x0, float y0, float x1, float y1, float r) {
  const float cx = std::clamp(x, x0 + r, x1 - r), cy = std::clamp(y, y0 + r, y1 - r);
  return x >= x0 && x <= x1 && y >= y0 && y <= y1 && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r;
}

// Inside the triangle a, b, c (either winding).
bool Triangle(float x, float y, float ax, float ay, float bx, float by, float cx, float cy) {
  auto side = [&](float px, float py, float qx, float qy) { return (qx - px) * (y - py) - (qy - py) * (x - px); };
  const float d1 = side(ax, ay, bx, by), d2 = side(bx, by, cx, cy), d3 = side(cx, cy, ax, ay);
  return !((d1 < 0 || d2 < 0 || d3 < 0) && (d1 > 0 || d2 > 0 || d3 > 0));
}

// White where `inside` holds: a tint gives it any colour.
Paint White(Inside inside) {
  return [inside](float x, float y) {
    return inside(x, y) ? engine::Rgba8{255, 255, 255, 255} : engine::Rgba8{255, 255, 255, 0};
  };
}

void Draw(engine::Image& img, const Entry& e) {
  constexpr int kSub = 4;
  for (int y = 0; y < e.h; ++y)
    for (int x = 0; x < e.w; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx) {
          const engine::Rgba8 p = e.paint(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub);
          const float pa = p.a / 255.0f;
          r += p.r * pa;
          g += p.g * pa;
          b += p.b * pa;
          a += pa;
        }
      engine::Rgba8 out{255, 255, 255, 0};
      if (a > 0) {
        out.r = static_cast<uint8_t>(std::lround(r / a));
        out.g = static_cast<uint8_t>(std::lround(g / a));
        out.b = static_cast<uint8_t>(std::lround(b / a));
        out.a = static_cast<uint8_t>(std::lround(255.0f * a / (kSub * kSub)));
      }
      img.At(e.x + x, e.y + y) = out;
    }
}

// The edge pixels copied 2 px outwards, so filtering never mixes in a neighbour.
void Extrude(engine::Image& img, const Entry& e) {
  for (int y = e.y - 2; y < e.y + e.h + 2; ++y)
    for (int x = e.x - 2; x < e.x + e.w + 2; ++x) {
      if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
      if (x >= e.x && x < e.x + e.w && y >= e.y && y < e.y + e.h) continue;
      img.At(x, y) = img.At(std::clamp(x, e.x, e.x + e.w - 1), std::clamp(y, e.y, e.y + e.h - 1));
    }
}

// 48 x 48 icons on a 56-pixel grid.
constexpr int kIcon = 48, kStep = 56;

std::vector<Entry> Entries() {
  std::vector<Entry> e;
  auto at = [](int col, int row) { return std::pair{4 + col * kStep, 4 + row * kStep}; };
  auto icon = [&](const char* name, int col, int row, Inside inside) {
    auto [x, y] = at(col, row);
    e.push_back({name, x, y, kIcon, kIcon, White(std::move(inside))});
  };
  // A waste bin: lid with its handle, and a body with three slots.
  icon("delete", 0, 0, [](float x, float y) {
    const bool lid = RoundedBox(x, y, 9, 9, 39, 14, 2);
    const bool handle = RoundedBox(x, y, 19, 5, 29, 10, 2) && !RoundedBox(x, y, 22, 7.5f, 26, 10, 1);
    const bool body = RoundedBox(x, y, 12, 16, 36, 43, 3);
    const bool slot = (std::fabs(x - 18.5f) < 1.5f || std::fabs(x - 24) < 1.5f || std::fabs(x - 29.5f) < 1.5f) &&
                      y > 20 && y < 39;
    return lid || handle || (body && !slot);
  });
  // Download: an arrow down onto a tray.
  icon("download", 1, 0, [](float x, float y) {
    const bool shaft = std::fabs(x - 24) <= 3 && y >= 6 && y <= 26;
    const bool head = Triangle(x, y, 12, 22, 36, 22, 24, 34);
    const bool tray = (RoundedBox(x, y, 7, 36, 41, 42, 2)) || (RoundedBox(x, y, 7, 29, 12, 42, 2)) ||
                      (RoundedBox(x, y, 36, 29, 41, 42, 2));
    return shaft || head || tray;
  });
  // Downloading: three quarters of a ring with an arrow head at its open end.
  icon("downloading", 2, 0, [](float x, float y) {
    const float dx = x - 24, dy = y - 24, d = std::hypot(dx, dy);
    const float angle = std::atan2(dy, dx);  // y down: clockwise from the right
    const bool ring = d >= 13 && d <= 19 && !(angle > -kPi / 2 && angle < 0);
    const bool head = Triangle(x, y, 24, -1 + 10, 24, 15 + 10, 33, 7 + 10) && y < 24;
    return ring || head;
  });
  // Download failed: a cross in a ring.
  icon("downloadFail", 3, 0, [](float x, float y) {
    const float d = std::hypot(x - 24, y - 24);
    const bool ring = d >= 17 && d <= 21.5f;
    const bool cross = std::min(Segment(x, y, 16, 16, 32, 32), Segment(x, y, 32, 16, 16, 32)) <= 2.8f;
    return ring || cross;
  });
  // Downloaded: a check mark in a filled disc (the mark cut out).
  icon("downloaded", 0, 1, [](float x, float y) {
    const float d = std::hypot(x - 24, y - 24);
    const bool check = std::min(Segment(x, y, 14, 25, 21, 32), Segment(x, y, 21, 32, 34, 17)) <= 3.0f;
    return d <= 21.5f && !check;
  });
  // A video file: a page with a folded corner and a play mark cut out of it.
  icon("videoFile", 1, 1, [](float x, float y) {
    const bool page = x >= 9 && x <= 39 && y >= 4 && y <= 44 && !(x > 29 && y < 4 + (x - 29));
    const bool fold = Triangle(x, y, 29, 4, 29, 14, 39, 14);
    const bool fold_edge = x > 29 && x <= 39 && y >= 4 + (x - 29) - 1.5f && y <= 4 + (x - 29) + 0.5f;
    const bool play = Triangle(x, y, 19, 20, 19, 36, 32, 28);
    return (page && !play && !fold_edge) || fold;
  });
  // The preview placeholder: a dusk sky over hills and a screen's frame, 16:9.
  {
    auto [x, y] = at(0, 2);
    e.push_back({"previewPlaceholder", x, y, 96, 54, [](float px, float py) {
                   if (!RoundedBox(px, py, 0, 0, 96, 54, 4)) return engine::Rgba8{255, 255, 255, 0};
                   const bool frame = !RoundedBox(px, py, 3, 3, 93, 51, 2);
                   if (frame) return engine::Rgba8{58, 64, 78, 255};
                   const float hill = 40 - 6 * std::sin(px * 0.08f) - 3 * std::sin(px * 0.21f + 1);
                   if (py > hill) return engine::Rgba8{46, 58, 70, 255};
                   if (std::hypot(px - 66, py - 20) <= 7) return engine::Rgba8{236, 196, 120, 255};
                   const auto mix = static_cast<uint8_t>(std::clamp(90 + py * 2.2f, 0.0f, 255.0f));
                   return engine::Rgba8{mix, static_cast<uint8_t>(mix * 0.8f), 150, 255};
                 }});
  }
  return e;
}

}  // namespace

std::string MenuSprite(const char* name) { return std::string(kMenuAtlas) + "#" + name; }

std::string AuthorMenuSprites() {
  engine::Image atlasImage(256, 192, {255, 255, 255, 0});
  nlohmann::ordered_json atlas;
  atlas["texture"] = "menu.png";
  atlas["pixelsPerUnit"] = 100;
  atlas["sprites"] = nlohmann::ordered_json::object();
  for (const Entry& e : Entries()) {
    Draw(atlasImage, e);
    Extrude(atlasImage, e);
    atlas["sprites"][e.name] = {{"rect", {e.x, e.y, e.w, e.h}}};
  }
  // The stripe: soft diagonal bands, 8 px wide every 32 px, repeating both ways.
  const Entry stripeEntry{"stripe", 0, 0, 128, 32, [](float x, float y) {
                            const float u = std::fmod(x + y, 32.0f);
                            const float band = std::clamp(std::min(u, 32 - u) / 8.0f, 0.0f, 1.0f);
                            return engine::Rgba8{255, 255, 255, static_cast<uint8_t>(std::lround(140 + 115 * band))};
                          }};
  engine::Image stripe(stripeEntry.w, stripeEntry.h);
  Draw(stripe, stripeEntry);

  const std::string dir = engine::Assets::Path("ui");
  std::filesystem::create_directories(dir);
  auto png = [](const engine::Image& img) {
    const auto bytes = img.EncodePng();
    return std::string(bytes.begin(), bytes.end());
  };
  WriteAuthoredBytes(dir + "/menu.png", png(atlasImage));
  WriteAuthoredBytes(dir + "/menu.atlas.json", atlas.dump(2) + "\n");
  WriteAuthoredBytes(dir + "/menu-stripe.png", png(stripe));
  return dir + "/menu.png, " + dir + "/menu.atlas.json, " + dir + "/menu-stripe.png";
}

}  // namespace Varnholt::Strideon::Authoring
