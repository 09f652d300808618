#pragma once
// A sprite: a rectangle of a texture with nine-slice borders, a pivot and a
// pixels-per-unit scale. Sprites come from a PNG (the whole picture) or from an
// atlas: a PNG plus a JSON file of named rectangles,
//   {"texture": "ui/ui.png", "pixelsPerUnit": 100,
//    "sprites": {"frame": {"rect": [x, y, w, h], "border": [left, bottom, right, top], "pivot": [0.5, 0.5]}}}
// with rectangles in pixels from the picture's top-left corner (as image tools show them).
// A reference names a PNG ("ui/ring.png") or an atlas entry ("ui/ui.atlas.json#frame").
#include <map>
#include <memory>
#include <string>

#include "engine/math/Math.h"

namespace engine {
class Texture2D;
}

namespace engine::ui {

struct Sprite {
  std::string name;
  std::shared_ptr<Texture2D> texture;
  // In texture pixels from the lower-left corner.
  Vec4 rect{0, 0, 0, 0};
  // Left, bottom, right, top, in pixels.
  Vec4 border{0, 0, 0, 0};
  Vec2 pivot{0.5f, 0.5f};
  float pixelsPerUnit = 100;

  Vec2 Size() const { return {rect.z, rect.w}; }
  // Texture coordinates of the rectangle's lower-left and upper-right corners.
  Vec2 UvMin() const;
  Vec2 UvMax() const;
  bool HasBorder() const { return border != Vec4(0); }
};

class SpriteAtlas {
 public:
  // Reads an atlas file (relative to the assets folder); a load error names the
  // file and, for a bad entry, the entry.
  static std::shared_ptr<SpriteAtlas> Load(const std::string& path);
  // A named sprite; throws engine::Error naming the atlas file and the entry.
  std::shared_ptr<Sprite> Get(const std::string& name) const;
  const std::map<std::string, std::shared_ptr<Sprite>>& Sprites() const { return sprites_; }

 private:
  std::string path_;
  std::map<std::string, std::shared_ptr<Sprite>> sprites_;
};

// Sprites by reference, each file read once per process; throws engine::Error
// naming the file (and the entry) when a reference cannot be resolved.
std::shared_ptr<Sprite> LoadSprite(const std::string& reference);

}  // namespace engine::ui
