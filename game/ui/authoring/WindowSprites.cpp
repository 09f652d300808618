/*
 * Draws the window pictures as distance functions, turns them into antialiased pixels by counting
 * samples, and writes the results as authored files. Write is where it all runs: it lists the
 * shapes with their cells, has Fill paint them into one white atlas, describes those cells in a
 * JSON file, then draws the cursors one by one through ResizeArrow and Outlined. The small path
 * functions give the same names to the code that uses the pictures, so a sprite renamed in Write
 * must be renamed there too.
 */
#include "game/ui/authoring/WindowSprites.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>

#include <nlohmann/json.hpp>

#include "engine/render/Image.h"
#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"

namespace Varnholt::Strideon::Authoring::WindowSprites {

namespace {

using engine::Vec2;

constexpr const char* kAtlas = "ui/windows.atlas.json";
constexpr const char* kAtlasPicture = "windows.png";

// Signed distances in pixels (negative inside), y down as the picture's rows run.
using Distance = std::function<float(Vec2)>;

// The box is shrunk by the radius, measured with sharp corners, then grown back, which rounds it.
// For the 48 x 48 frame with radius 10, the corner point (0, 0) gives q = (10, 10), so 14.1 - 10 =
// 4.1: outside, cut off by the rounding. The radius must not exceed half the shorter side.
float RoundedBox(Vec2 p, Vec2 min, Vec2 max, float radius) {
  const Vec2 c = (min + max) * 0.5f, half = (max - min) * 0.5f - Vec2(radius);
  const Vec2 q = glm::abs(p - c) - half;
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.0f) - radius;
}

// Distance to the nearest point of a line with round ends; the clamp keeps that point between a
// and b. The two ends must differ, as their squared distance is the divisor.
float Segment(Vec2 p, Vec2 a, Vec2 b, float radius) {
  const Vec2 ab = b - a;
  const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
  return glm::length(p - (a + ab * t)) - radius;
}

// The edge distances carry no sign, so the side tests supply it. Both all-positive and
// all-negative sides count as inside, so the corners may be given in either turning direction.
float Triangle(Vec2 p, Vec2 a, Vec2 b, Vec2 c) {
  const float d = std::min({Segment(p, a, b, 0), Segment(p, b, c, 0), Segment(p, c, a, 0)});
  auto side = [&](Vec2 u, Vec2 v) { return (v.x - u.x) * (p.y - u.y) - (v.y - u.y) * (p.x - u.x); };
  const float s0 = side(a, b), s1 = side(b, c), s2 = side(c, a);
  const bool inside = (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
  return inside ? -d : d;
}

// The outline of a box drawn with a pen of `half` half-width.
float BoxOutline(Vec2 p, Vec2 min, Vec2 max, float half) { return std::abs(RoundedBox(p, min, max, 1.5f)) - half; }

struct Shape {
  const char* name;
  int x, y, w, h;
  engine::Vec4 border;  // left, bottom, right, top
  // Measured from the cell's own top left corner, not the atlas's; Fill adds x and y only when it
  // stores the pixel.
  Distance distance;
};

// 4 x 4 samples a pixel: white, with the share of samples inside as alpha.
void Fill(engine::Image& img, const Shape& s) {
  for (int y = 0; y < s.h; ++y)
    for (int x = 0; x < s.w; ++x) {
      int inside = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) inside += s.distance(Vec2(x + (i + 0.5f) / 4, y + (j + 0.5f) / 4)) <= 0;
      // A pixel with 8 of its 16 samples inside gets alpha 127.5, rounded to 128. Colour stays
      // white even at zero coverage, so a tint has no dark fringe to bring out.
      img.At(s.x + x, s.y + y) = {255, 255, 255, static_cast<uint8_t>(std::lround(255.0f * inside / 16))};
    }
}

// The shape light, ringed by a dark line `outline` pixels wide; samples averaged by colour.
engine::Image Outlined(int size, const Distance& d, float outline) {
  engine::Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0;
      int n = 0;
      for (int j = 0; j < 4; ++j)
        for (int i = 0; i < 4; ++i) {
          const float v = d(Vec2(x + (i + 0.5f) / 4, y + (j + 0.5f) / 4));
          if (v <= 0) {
            r += 245, g += 245, b += 245;
            ++n;
          } else if (v <= outline) {
            // Samples in the ring just outside the shape count as covered too, only in the dark
            // colour, so the ring adds its width to the outside and takes nothing from the shape.
            r += 16, g += 16, b += 20;
            ++n;
          }
        }
      if (n == 0) continue;
      // Colour is divided by the covered samples and coverage goes into alpha alone, so
      // half-covered edges do not darken. With 4 light and 4 dark samples red is (980 + 64) / 8 =
      // 130.5, stored as 131, and alpha is 128.
      img.At(x, y) = {static_cast<uint8_t>(std::lround(r / n)), static_cast<uint8_t>(std::lround(g / n)),
                      static_cast<uint8_t>(std::lround(b / n)), static_cast<uint8_t>(std::lround(255.0f * n / 16))};
    }
  return img;
}

// A double-headed arrow through the centre of a 32 x 32 picture, turned by `degrees`
// clockwise from vertical.
Distance ResizeArrow(float degrees) {
  const float a = glm::radians(degrees), c = std::cos(a), s = std::sin(a);
  return [c, s](Vec2 p) {
    const Vec2 d = p - Vec2(16);
    // The point is turned backwards instead of the arrow forwards. At 90 degrees a point 10 right
    // of the centre maps to (16, 6), inside the upper arrowhead, so the arrow lies flat.
    const Vec2 q = Vec2(16) + Vec2(c * d.x + s * d.y, -s * d.x + c * d.y);  // back into the upright arrow
    const float shaft = Segment(q, {16, 9}, {16, 23}, 1.6f);
    const float up = Triangle(q, {16, 3}, {22.5f, 11}, {9.5f, 11});
    const float down = Triangle(q, {16, 29}, {9.5f, 21}, {22.5f, 21});
    // The smallest distance joins the three parts into one shape, so the outline runs round the
    // whole arrow and not between shaft and heads.
    return std::min({shaft, up, down});
  };
}

// Shared by the path functions and, through them, by Write, so a cursor is saved where it is later
// looked up.
std::string CursorPath(const char* name) { return std::string("ui/cursors/") + name + ".png"; }

}  // namespace

// The part after # must equal the shape's name in Write, which becomes its key in the atlas.
std::string Frame() { return std::string(kAtlas) + "#window_frame"; }
std::string TitleBar() { return std::string(kAtlas) + "#title_bar"; }
std::string CloseIcon() { return std::string(kAtlas) + "#icon_close"; }
std::string MinimizeIcon() { return std::string(kAtlas) + "#icon_minimize"; }
std::string MaximizeIcon() { return std::string(kAtlas) + "#icon_maximize"; }
std::string RestoreIcon() { return std::string(kAtlas) + "#icon_restore"; }
std::string CursorNS() { return CursorPath("resize_ns"); }
std::string CursorEW() { return CursorPath("resize_ew"); }
std::string CursorNESW() { return CursorPath("resize_nesw"); }
std::string CursorNWSE() { return CursorPath("resize_nwse"); }

std::vector<std::string> Write() {
  // The cells must not overlap and must fit the 256 x 48 atlas picture; the last one ends at x =
  // 252. Borders stay inside their cell.
  const Shape shapes[] = {
      {"window_frame", 0, 0, 48, 48, {16, 16, 16, 16}, [](Vec2 p) { return RoundedBox(p, {0, 0}, {48, 48}, 10); }},
      // Rounded on top only: the box reaches below the picture, so its lower corners are cut off.
      {"title_bar", 56, 0, 48, 32, {12, 4, 12, 12}, [](Vec2 p) { return RoundedBox(p, {0, 0}, {48, 48}, 10); }},
      {"icon_close", 112, 0, 32, 32, {},
       [](Vec2 p) { return std::min(Segment(p, {9, 9}, {23, 23}, 1.8f), Segment(p, {23, 9}, {9, 23}, 1.8f)); }},
      {"icon_minimize", 148, 0, 32, 32, {}, [](Vec2 p) { return Segment(p, {8, 22}, {24, 22}, 1.8f); }},
      {"icon_maximize", 184, 0, 32, 32, {}, [](Vec2 p) { return BoxOutline(p, {8, 8}, {24, 24}, 1.4f); }},
      {"icon_restore", 220, 0, 32, 32, {},
       [](Vec2 p) {
         // A front window and, behind it up and right, the part of a second one that shows.
         const float front = BoxOutline(p, {7, 12}, {20, 25}, 1.4f);
         // The maximum with a negated distance cuts that box out of the back window. The cut
         // reaches 1.5 beyond the front box while the front's line reaches 1.4, so the back
         // neither touches the front nor shows through its hollow middle.
         const float back = std::max(BoxOutline(p, {12, 7}, {25, 20}, 1.4f), -RoundedBox(p, {5.5f, 10.5f}, {21.5f, 26.5f}, 1.5f));
         return std::min(front, back);
       }},
  };
  std::vector<std::string> written;
  const std::string dir = engine::Assets::Path("ui");
  // Creates the ui folder on the way, so both must exist before the first file is written.
  std::filesystem::create_directories(dir + "/cursors");

  engine::Image atlasPicture(256, 48, {255, 255, 255, 0});
  // The ordered kind keeps keys in the order they are added, so the file lists sprites as the
  // table above does.
  nlohmann::ordered_json atlas;
  atlas["texture"] = kAtlasPicture;
  atlas["pixelsPerUnit"] = 100;
  atlas["sprites"] = nlohmann::ordered_json::object();
  for (const Shape& s : shapes) {
    Fill(atlasPicture, s);
    nlohmann::ordered_json entry;
    entry["rect"] = {s.x, s.y, s.w, s.h};
    // Shapes without a border, the icons, get only a rect.
    if (s.border != engine::Vec4(0)) entry["border"] = {s.border.x, s.border.y, s.border.z, s.border.w};
    atlas["sprites"][s.name] = entry;
  }
  const auto png = atlasPicture.EncodePng();
  WriteAuthoredBytes(dir + "/" + kAtlasPicture, std::string(png.begin(), png.end()));
  written.push_back(dir + "/" + kAtlasPicture);
  WriteAuthoredBytes(engine::Assets::Path(kAtlas), atlas.dump(2) + "\n");
  written.push_back(engine::Assets::Path(kAtlas));

  const std::pair<std::string, float> cursors[] = {
      {CursorNS(), 0}, {CursorEW(), 90}, {CursorNESW(), 45}, {CursorNWSE(), -45}};
  for (const auto& [path, degrees] : cursors) {
    const auto bytes = Outlined(32, ResizeArrow(degrees), 1.5f).EncodePng();
    WriteAuthoredBytes(engine::Assets::Path(path), std::string(bytes.begin(), bytes.end()));
    written.push_back(engine::Assets::Path(path));
  }
  return written;
}

}  // namespace Varnholt::Strideon::Authoring::WindowSprites
