/*
 * Turns keys into shared render assets and assets back into keys. A getter looks in its cache
 * first, then makes a built-in or loads a file, and adds the result; failures leave as Error and
 * nothing is cached. KeyOf returns the key an asset was loaded under, or issues a runtime key for
 * one made in code, which the getters accept while that object lives. The public functions hold
 * gMutex throughout, as the caches do no locking themselves.
 */
#include "engine/render/RenderAssets.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/render/MaterialFile.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/ShaderFile.h"
#include "engine/serial/Assets.h"

namespace engine {
namespace {

constexpr const char* kRuntime = "runtime:";

// One kind of asset: loaded ones held strongly, code-made ones weakly.
template <class T>
struct Cache {
  std::map<std::string, std::shared_ptr<T>> loaded;
  std::map<std::string, std::weak_ptr<T>> runtime;
  // Maps an address to its key without keeping the object alive, so an entry can outlast its
  // object; KeyOf has to allow for that.
  std::map<const T*, std::string> keys;
  uint64_t next = 1;
  size_t sweepAt = 256;

  std::shared_ptr<T> Find(const std::string& key) {
    if (auto it = loaded.find(key); it != loaded.end()) return it->second;
    if (auto it = runtime.find(key); it != runtime.end()) {
      if (auto p = it->second.lock()) return p;
      // Throws rather than returning null, because null tells the getters to go and load the key
      // as a file.
      throw Error("render asset '" + key + "' no longer exists");
    }
    // Catches runtime keys that a sweep has already removed from the map.
    if (key.rfind(kRuntime, 0) == 0) throw Error("render asset '" + key + "' no longer exists");
    return nullptr;
  }
  void Add(const std::string& key, std::shared_ptr<T> p) {
    keys[p.get()] = key;
    loaded[key] = std::move(p);
  }
  std::string KeyOf(const std::shared_ptr<T>& p) {
    if (!p) return "";
    if (auto it = keys.find(p.get()); it != keys.end()) {
      // The address may have been reused by a new object after the old died.
      auto r = runtime.find(it->second);
      // A key absent from runtime belongs to a loaded asset, whose address cannot be reused while
      // loaded holds it. For a runtime key the weak pointer must still lead to p; otherwise p is a
      // new object at an old address and gets a fresh key below.
      if (r == runtime.end() || r->second.lock() == p) return it->second;
    }
    // Sweeps dead entries only when the map has grown to the limit, so most calls skip the cost.
    // If 100 of 256 entries have expired, 156 remain and the next sweep waits for 312.
    if (runtime.size() >= sweepAt) {
      for (auto it = runtime.begin(); it != runtime.end();)
        if (it->second.expired()) {
          it = runtime.erase(it);
        } else {
          ++it;
        }
      // Runs after the runtime sweep, since an address is dropped once neither map knows its key.
      for (auto it = keys.begin(); it != keys.end();)
        it = (!loaded.count(it->second) && !runtime.count(it->second)) ? keys.erase(it) : std::next(it);
      sweepAt = std::max<size_t>(256, runtime.size() * 2);
    }
    std::string key = kRuntime + std::to_string(next++);
    runtime[key] = p;
    keys[p.get()] = key;
    return key;
  }
  void Clear() {
    // Must come before loaded.clear(), which would leave nothing to test against. A stale address
    // would then give its old key to whatever object is created there next. Runtime entries stay,
    // so their keys go on working.
    for (auto it = keys.begin(); it != keys.end();)
      it = loaded.count(it->second) ? keys.erase(it) : std::next(it);
    loaded.clear();
  }
};

// Recursive, so a thread that is loading one asset can ask for another without blocking itself.
std::recursive_mutex gMutex;
Cache<Mesh> gMeshes;
Cache<Material> gMaterials;
Cache<Texture> gTextures;

}  // namespace

std::shared_ptr<Mesh> RenderAssets::GetMesh(const std::string& key) {
  std::lock_guard lock(gMutex);
  if (auto m = gMeshes.Find(key)) return m;
  // Built-in names are tried first, so a file called "Cube" would never be read.
  std::shared_ptr<Mesh> m = primitives::Builtin(key);
  if (!m) {
    if (!Assets::Exists(key)) throw Error("no mesh '" + key + "' (not a built-in shape nor a file under " + Assets::Root() + ")");
    std::istringstream in(Assets::ReadText(key));
    try {
      m = meshfile::Read(in, key);
    } catch (const std::runtime_error& e) {
      // Rethrown as Error, the type that MeshRenderer::Visit catches to add where in the scene it
      // happened.
      throw Error(e.what());
    }
  }
  gMeshes.Add(key, m);
  return m;
}

std::shared_ptr<Material> RenderAssets::GetMaterial(const std::string& key) {
  std::lock_guard lock(gMutex);
  if (auto m = gMaterials.Find(key)) return m;
  std::shared_ptr<Material> m;
  if (key == "Default" || key.empty()) {
    m = Material::Create("Standard");
    m->name = "Default";
  } else {
    if (!Assets::Exists(key)) throw Error("no material file '" + key + "' under " + Assets::Root());
    nlohmann::json doc;
    try {
      doc = nlohmann::json::parse(Assets::ReadText(key));
    } catch (const nlohmann::json::exception& e) {
      // The key is put in front because the parser's message does not know which file it was
      // reading.
      throw Error(key + ": " + e.what());
    }
    m = materialfile::FromJson(doc, key);
    m->name = key;
  }
  gMaterials.Add(key.empty() ? "Default" : key, m);
  return m;
}

std::shared_ptr<Texture> RenderAssets::GetTexture(const std::string& key) {
  std::lock_guard lock(gMutex);
  if (auto t = gTextures.Find(key)) return t;
  std::shared_ptr<Texture> t;
  if (key == "white") t = Texture2D::White();
  else if (key == "black") t = Texture2D::Black();
  else {
    if (!Assets::Exists(key)) throw Error("no texture file '" + key + "' under " + Assets::Root());
    try {
      t = Texture2D::Load(Assets::Path(key));
    } catch (const std::runtime_error& e) {
      throw Error(e.what());
    }
    t->name = key;
  }
  gTextures.Add(key, t);
  return t;
}

std::shared_ptr<Shader> RenderAssets::GetShader(const std::string& key) {
  std::lock_guard lock(gMutex);
  // Shaders are kept in Shader's own registry and not in a Cache, so Clear() does not touch them.
  if (auto s = Shader::Find(key)) return s;
  if (!Assets::Exists(key)) throw Error("no shader '" + key + "' (not a known shader nor a file under " + Assets::Root() + ")");
  auto s = shaderfile::Parse(Assets::ReadText(key), key);
  Shader::Register(s);
  return s;
}

std::string RenderAssets::KeyOf(const std::shared_ptr<Mesh>& m) {
  std::lock_guard lock(gMutex);
  return gMeshes.KeyOf(m);
}
std::string RenderAssets::KeyOf(const std::shared_ptr<Material>& m) {
  std::lock_guard lock(gMutex);
  return gMaterials.KeyOf(m);
}
std::string RenderAssets::KeyOf(const std::shared_ptr<Texture>& t) {
  std::lock_guard lock(gMutex);
  return gTextures.KeyOf(t);
}

void RenderAssets::Clear() {
  std::lock_guard lock(gMutex);
  gMeshes.Clear();
  gMaterials.Clear();
  gTextures.Clear();
}

}  // namespace engine
