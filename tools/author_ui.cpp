// Authoring command: draws the UI's sprite atlas.
//
//   build/author_ui
//
// Writes assets/ui/ui.png and assets/ui/ui.atlas.json: white, a rounded
// nine-slice frame, a circle, a check mark, an arrow and a ring, white with
// smooth (4 x 4 supersampled) edges, so a tint gives them any colour.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"
#include "game/ui/authoring/MainMenuAuthoring.h"
#include "game/ui/authoring/MenuSprites.h"
#include "game/ui/authoring/WidgetSprites.h"
#include "game/ui/authoring/WindowAuthoring.h"
#include "game/modes/authoring/DesktopSprites.h"

namespace {

// Distance-style shape: true inside, at a point in the sprite's pixels (y down).
using Shape = std::function<bool(float x, float y)>;

// One sprite of the atlas. x, y, w and h are its rectangle in atlas pixels, while inside is asked
// in the sprite's own pixels, so moving a sprite never touches its shape. main fills the fields by
// position, so their order matters.
struct Entry {
  std::string name;
  int x, y, w, h;
  // One width for all four sides; 0 keeps the "border" key out of the JSON.
  int border = 0;
  Shape inside;
};

// Projects p onto the line through a and b and clamps t to 0..1, so a point past an end is
// measured to that end. For a = (6, 17), b = (13, 24) and p = (6, 10), t is -49/98, clamped to 0,
// and the distance is 7. The two ends must differ, as the squared length is the divisor.
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  const float qx = ax + dx * t - px, qy = ay + dy * t - py;
  return std::sqrt(qx * qx + qy * qy);
}

void Draw(engine::Image& img, const Entry& e) {
  constexpr int kSub = 4;
  for (int y = 0; y < e.h; ++y)
    for (int x = 0; x < e.w; ++x) {
      int n = 0;
      // Samples lie at 0.125, 0.375, 0.625 and 0.875 of the pixel on each axis, so none falls on a
      // pixel border.
      for (int sy = 0; sy < kSub; ++sy)
        for (int sx = 0; sx < kSub; ++sx)
          n += e.inside(x + (sx + 0.5f) / kSub, y + (sy + 0.5f) / kSub) ? 1 : 0;
      // n runs from 0 to 16; 8 hits give 127.5, which rounds to 128.
      const uint8_t a = static_cast<uint8_t>(std::lround(255.0f * n / (kSub * kSub)));
      // The colour stays white even at alpha 0, so filtering across an edge blends only the alpha
      // and adds no dark fringe.
      img.At(e.x + x, e.y + y) = {255, 255, 255, a};
    }
}

// Copies the edge pixels 2 px outwards, so filtering at a sprite's edge never
// mixes in its neighbour's or the empty space's pixels.
void Extrude(engine::Image& img, const Entry& e) {
  // Sprites need at least 4 px between them, 2 for each one's rim; otherwise a rim would overwrite
  // a neighbour that is already drawn.
  for (int d = 1; d <= 2; ++d) {
    for (int y = e.y - d; y < e.y + e.h + d; ++y)
      for (int x = e.x - d; x < e.x + e.w + d; ++x) {
        // Sprites at x = 0 or y = 0 have part of their rim off the image.
        if (x < 0 || y < 0 || x >= img.Width() || y >= img.Height()) continue;
        if (x >= e.x && x < e.x + e.w && y >= e.y && y < e.y + e.h) continue;
        // The nearest pixel of the sprite itself is the source: for the frame, (33, 5) copies (31,
        // 5), and a corner of the rim repeats the corner pixel.
        const int sx = std::clamp(x, e.x, e.x + e.w - 1), sy = std::clamp(y, e.y, e.y + e.h - 1);
        img.At(x, y) = img.At(sx, sy);
      }
  }
}

}  // namespace

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    if (a == "--help" || a == "-h") {
      std::printf("usage: author_ui\n");
      return 0;
    }
    std::fprintf(stderr, "author_ui: unknown argument '%s'\n", a.c_str());
    return 2;
  }
  try {
    // Kept below the frame's border of 12, so the round corners lie wholly inside the slices that
    // are not stretched.
    const float kRadius = 10;
    const Entry entries[] = {
        {"white", 108, 0, 8, 8, 0, [](float, float) { return true; }},
        {"frame", 0, 0, 32, 32, 12,
         [&](float x, float y) {
           // A rounded square: the corners' quarter circles of radius 10.
           const float cx = std::clamp(x, kRadius, 32 - kRadius), cy = std::clamp(y, kRadius, 32 - kRadius);
           // Away from the corners the clamp leaves a coordinate unchanged and its term is 0. (1,
           // 16) gives 81, inside; (1, 1) gives 162, over 100, so it is cut off.
           return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= kRadius * kRadius;
         }},
        {"check", 36, 0, 32, 32, 0,
         [](float x, float y) {
           return std::min(SegmentDistance(x, y, 6, 17, 13, 24), SegmentDistance(x, y, 13, 24, 26, 9)) <= 2.5f;
         }},
        {"arrow", 72, 0, 32, 32, 0,
         [](float x, float y) {
           // Pointing right: (8, 4), (26, 16), (8, 28).
           return x >= 8 && (y - 4) >= (x - 8) * 12.0f / 18.0f && (28 - y) >= (x - 8) * 12.0f / 18.0f;
         }},
        {"circle", 0, 40, 64, 64, 0,
         [](float x, float y) { return (x - 32) * (x - 32) + (y - 32) * (y - 32) <= 31.5f * 31.5f; }},
        {"ring", 72, 40, 64, 64, 0,
         [](float x, float y) {
           const float d = std::sqrt((x - 32) * (x - 32) + (y - 32) * (y - 32));
           return d <= 31.5f && d >= 25.5f;
         }},
    };
    engine::Image img(256, 128, {255, 255, 255, 0});
    // The ordered kind keeps keys in the order they are added, so the file's layout is stable from
    // run to run.
    nlohmann::ordered_json atlas;
    atlas["texture"] = "ui.png";
    atlas["pixelsPerUnit"] = 100;
    atlas["sprites"] = nlohmann::ordered_json::object();
    for (const Entry& e : entries) {
      Draw(img, e);
      Extrude(img, e);
      nlohmann::ordered_json s;
      s["rect"] = {e.x, e.y, e.w, e.h};
      if (e.border) s["border"] = {e.border, e.border, e.border, e.border};
      atlas["sprites"][e.name] = s;
    }
    const std::string dir = engine::Assets::Path("ui");
    std::filesystem::create_directories(dir);
    const std::string png = dir + "/ui.png";
    const auto bytes = img.EncodePng();
    // The string is built from the whole byte range, so zero bytes in the PNG do not cut it short.
    Varnholt::Strideon::Authoring::WriteAuthoredBytes(png, std::string(bytes.begin(), bytes.end()));
    std::printf("author_ui: wrote %s\n", png.c_str());
    const std::string json = dir + "/ui.atlas.json";
    Varnholt::Strideon::Authoring::WriteAuthoredBytes(json, atlas.dump(2) + "\n");
    std::printf("author_ui: wrote %s\n", json.c_str());
    for (const std::string& f : Varnholt::Strideon::Authoring::AuthorWidgetSprites()) std::printf("author_ui: wrote %s\n", f.c_str());
    for (const std::string& f : Varnholt::Strideon::Authoring::WriteWindowAssets()) std::printf("author_ui: wrote %s\n", f.c_str());
    std::printf("author_ui: wrote %s\n", Varnholt::Strideon::Authoring::AuthorMenuSprites().c_str());
    // These come back as pairs of name and text, so the writing happens here, unlike the calls
    // around it, which return the paths to report.
    for (const auto& [name, text] : Varnholt::Strideon::Authoring::AuthorRowTemplates()) {
      const std::string file = engine::Assets::Path(engine::Assets::TemplatePath(name));
      Varnholt::Strideon::Authoring::WriteAuthoredFile(file, text);
      std::printf("author_ui: wrote %s\n", file.c_str());
    }
    for (const auto& f : Varnholt::Strideon::Authoring::WriteDesktopSprites()) std::printf("author_ui: wrote %s\n", f.c_str());
    return 0;
  } catch (const std::exception& e) {
    // Files written before the exception stay on disk; the exit code is 1, against 2 for a bad
    // argument.
    std::fprintf(stderr, "author_ui: %s\n", e.what());
    return 1;
  }
}
