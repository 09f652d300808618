/*
 * Turns references into shared sprites, either whole pictures or named rectangles of an atlas
 * file. LoadSprite looks first in a table of resolved references, then in its atlas or picture
 * table, and reads files last. Both routes get their texture from LoadTexture, which holds
 * textures weakly, while the other tables keep sprites and atlases for the rest of the process.
 * Failed checks throw an Error that names the file.
 */
#include "engine/ui/Sprite.h"

#include <filesystem>
#include <mutex>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/serial/Assets.h"

namespace engine::ui {

// Without a texture that has a size this gives 0, 0 and UvMax gives 1, 1, which avoids a division
// by zero. A rect of {64, 32, 16, 16} in a 256 by 128 texture starts at 0.25, 0.25 and ends at
// 0.3125, 0.375.
Vec2 Sprite::UvMin() const {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {0, 0};
  return {rect.x / texture->Width(), rect.y / texture->Height()};
}

Vec2 Sprite::UvMax() const {
  if (!texture || texture->Width() <= 0 || texture->Height() <= 0) return {1, 1};
  return {(rect.x + rect.z) / texture->Width(), (rect.y + rect.w) / texture->Height()};
}

static std::string Full(const std::string& path) {
  return std::filesystem::path(path).is_absolute() ? path : Assets::Path(path);
}

// The lock is held during the read, so two threads that want the same picture share one texture.
// `where` is the prefix of the error text.
static std::shared_ptr<Texture2D> LoadTexture(const std::string& path, const std::string& where) {
  static std::mutex mutex;
  static std::map<std::string, std::weak_ptr<Texture2D>> cache;
  std::lock_guard<std::mutex> lock(mutex);
  const std::string key = Full(path);  // the same name under another assets folder is another file
  // A first request creates an empty entry whose lock() gives null, as does an entry whose texture
  // has been freed. Both go on to read the file.
  if (auto t = cache[key].lock()) return t;
  std::shared_ptr<Texture2D> t;
  try {
    t = Texture2D::Load(Full(path));
  } catch (const std::exception& e) {
    throw Error(where + ": texture '" + path + "' cannot be read: " + e.what());
  }
  t->name = path;
  t->wrap = WrapMode::Clamp;
  cache[key] = t;
  return t;
}

std::shared_ptr<SpriteAtlas> SpriteAtlas::Load(const std::string& path) {
  const std::string full = Full(path);
  nlohmann::json j;
  try {
    j = nlohmann::json::parse(Assets::ReadText(path));
  } catch (const std::exception& e) {
    throw Error(full + ": sprite atlas cannot be read: " + e.what());
  }
  // The code below indexes these fields without further checks.
  if (!j.is_object() || !j.contains("texture") || !j["texture"].is_string() || !j.contains("sprites") ||
      !j["sprites"].is_object())
    throw Error(full + ": expected {\"texture\": ..., \"sprites\": {...}}");
  // A misspelled optional field is reported here instead of silently falling back to its default.
  for (auto& [k, v] : j.items())
    if (k != "texture" && k != "sprites" && k != "pixelsPerUnit") throw Error(full + ": unknown field '" + k + "'");
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->path_ = full;
  // The texture's path is relative to the atlas file's folder.
  const std::string texPath = (std::filesystem::path(path).parent_path() / j["texture"].get<std::string>()).string();
  // An atlas "ui/a.json" with texture "b.png" loads "ui/b.png".
  auto texture = LoadTexture(texPath, full);
  const float ppu = j.value("pixelsPerUnit", 100.0f);
  auto floats = [&](const nlohmann::json& a, int n, const std::string& where) {
    if (!a.is_array() || static_cast<int>(a.size()) != n) throw Error(where + ": expected " + std::to_string(n) + " numbers");
    std::vector<float> out;
    for (auto& x : a) {
      if (!x.is_number()) throw Error(where + ": expected numbers");
      out.push_back(x.get<float>());
    }
    return out;
  };
  for (auto& [name, e] : j["sprites"].items()) {
    const std::string where = full + ": sprite '" + name + "'";
    if (!e.is_object() || !e.contains("rect")) throw Error(where + ": expected {\"rect\": [x, y, w, h]}");
    for (auto& [k, v] : e.items())
      if (k != "rect" && k != "border" && k != "pivot") throw Error(where + ": unknown field '" + k + "'");
    auto r = floats(e["rect"], 4, where);
    if (r[2] <= 0 || r[3] <= 0 || r[0] < 0 || r[1] < 0 || r[0] + r[2] > texture->Width() || r[1] + r[3] > texture->Height())
      throw Error(where + ": rect outside the texture");
    auto s = std::make_shared<Sprite>();
    s->name = name;
    s->texture = texture;
    // The file counts y down from the top, Sprite counts it up from the bottom. In a texture 256
    // high, the rect [10, 20, 30, 40] gets y = 256 - 20 - 40 = 196.
    s->rect = {r[0], texture->Height() - r[1] - r[3], r[2], r[3]};
    if (e.contains("border")) {
      auto b = floats(e["border"], 4, where);
      for (float x : b)
        if (x < 0) throw Error(where + ": negative border");
      s->border = {b[0], b[1], b[2], b[3]};
    }
    if (e.contains("pivot")) {
      auto p = floats(e["pivot"], 2, where);
      s->pivot = {p[0], p[1]};
    }
    s->pixelsPerUnit = ppu;
    atlas->sprites_[name] = s;
  }
  return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::Get(const std::string& name) const {
  auto it = sprites_.find(name);
  if (it == sprites_.end()) throw Error(path_ + ": no sprite '" + name + "'");
  return it->second;
}

namespace {

// Each reference once resolved against its assets folder: images ask for their sprite by
// reference whenever they are made, and resolving a path asks the file system.
std::mutex gResolvedMutex;
std::map<std::string, std::shared_ptr<Sprite>> gResolved;

// Returns its argument so that LoadSprite can store and return in one step.
std::shared_ptr<Sprite> Remember(const std::string& key, std::shared_ptr<Sprite> sprite) {
  std::lock_guard<std::mutex> lock(gResolvedMutex);
  gResolved[key] = sprite;
  return sprite;
}

}  // namespace

std::shared_ptr<Sprite> LoadSprite(const std::string& reference) {
  static std::mutex mutex;
  static std::map<std::string, std::shared_ptr<SpriteAtlas>> atlases;
  static std::map<std::string, std::shared_ptr<Sprite>> pictures;
  // The assets folder is part of the key, so after a change of folder the same reference is
  // resolved anew.
  const std::string resolvedKey = Assets::Root() + '\n' + reference;
  {
    std::lock_guard<std::mutex> lock(gResolvedMutex);
    if (auto it = gResolved.find(resolvedKey); it != gResolved.end()) return it->second;
  }
  const auto hash = reference.find('#');
  if (hash != std::string::npos) {
    const std::string file = reference.substr(0, hash);
    const std::string key = Full(file);
    std::shared_ptr<SpriteAtlas> atlas;
    {
      std::lock_guard<std::mutex> lock(mutex);
      atlas = atlases[key];
    }
    // The table lock is not held while the file is read. If Load throws, the entry stays null and
    // the next request tries again.
    if (!atlas) {
      atlas = SpriteAtlas::Load(file);
      std::lock_guard<std::mutex> lock(mutex);
      atlases[key] = atlas;
    }
    return Remember(resolvedKey, atlas->Get(reference.substr(hash + 1)));
  }
  {
    std::lock_guard<std::mutex> lock(mutex);
    if (auto it = pictures.find(Full(reference)); it != pictures.end()) return Remember(resolvedKey, it->second);
  }
  auto s = std::make_shared<Sprite>();
  s->name = reference;
  s->texture = LoadTexture(reference, Full(reference));
  s->rect = {0, 0, float(s->texture->Width()), float(s->texture->Height())};
  {
    std::lock_guard<std::mutex> lock(mutex);
    pictures[Full(reference)] = s;
  }
  return Remember(resolvedKey, s);
}

}  // namespace engine::ui
