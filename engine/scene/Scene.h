#pragma once
// Scenes: ordered sets of root objects. One persistent scene holds what survives loads.
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/GameObject.h"

namespace engine {

class Scene;

// A scene file read on any thread, to be built on the main one; what it holds is the loader's.
class ParsedScene {
 public:
  virtual ~ParsedScene() = default;
};

// How scene names become objects. The scene layer knows no files: the
// serialization layer registers the loader of scene files (SceneLoading.cpp).
class SceneLoader {
 public:
  virtual ~SceneLoader() = default;
  // The file a scene name stands for, as messages name it; throws engine::Error
  // for a name no scene can have.
  virtual std::string FileOf(const std::string& name) const = 0;
  // Reads and parses the scene; runs on worker threads too. Throws engine::Error.
  virtual std::unique_ptr<ParsedScene> Read(const std::string& name) const = 0;
  // Builds the parsed scene's objects into `scene` (main thread). Throws engine::Error.
  virtual void Build(const ParsedScene& doc, const std::string& file, Scene* scene) const = 0;
  // Scene names in build order.
  virtual std::vector<std::string> BuildScenes() const = 0;
};

class Scene {
 public:
  Scene(std::string name, std::string path, int buildIndex)
      : name_(std::move(name)), path_(std::move(path)), buildIndex_(buildIndex) {}
  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }
  int BuildIndex() const { return buildIndex_; }
  const std::vector<GameObject*>& Roots() const { return roots_; }
  bool IsPersistent() const { return persistent_; }

  // Engine internals (scene manager, hierarchy).
  std::string name_, path_;
  int buildIndex_;
  bool persistent_ = false;
  std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous scene load.
class AsyncOperation {
 public:
  float Progress() const { return progress_; }
  bool IsDone() const { return done_; }
  // Empty on success; the reason when the load failed.
  const std::string& ErrorText() const { return error_; }
  Scene* Result() const { return scene_; }

 private:
  friend class SceneManager;
  float progress_ = 0.0f;
  bool done_ = false;
  std::string error_;
  Scene* scene_ = nullptr;
};

class SceneManager {
 public:
  // Every object, in creation order (destroyed ones already removed).
  static const std::list<std::unique_ptr<GameObject>>& AllObjects();
  static Scene* ActiveScene();
  static void SetActiveScene(Scene* s);
  static Scene* PersistentScene();
  static Scene* CreateScene(const std::string& name);
  static std::vector<Scene*> LoadedScenes();

  // Loads a scene file by name or build index. Single mode first destroys every object
  // of the loaded scenes except the persistent ones (their disable and destroy hooks
  // run before any new object exists). Throws engine::Error naming the file and entry.
  static Scene* LoadScene(const std::string& name, LoadSceneMode mode = LoadSceneMode::Single);
  static Scene* LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
  // Reads and parses on a worker thread; the scene is built on the main thread at a
  // later frame. Progress runs from 0 to 1; a failure ends the operation with ErrorText.
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                        LoadSceneMode mode = LoadSceneMode::Single);
  static void UnloadScene(Scene* s);
  // Fires after a scene has been built and its objects activated.
  static void AddSceneLoadedListener(std::function<void(Scene*)> fn);
  // The loader behind LoadScene and LoadSceneAsync (kept across DestroyAll).
  static void SetLoader(std::unique_ptr<SceneLoader> loader);

  // Engine internals.
  static void Register(std::unique_ptr<GameObject> obj);
  static void Unregister(GameObject* obj);
  static void PumpAsyncLoads();  // at the start of each frame
  static void DestroyAll();      // every object and scene, for a fresh start
  static bool HasPendingLoads();
};

// Every live component of type T in the loaded scenes, in creation order.
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
  std::vector<T*> out;
  for (auto& go : SceneManager::AllObjects()) {
    if (go->DestroyPending() || !go->Alive()) continue;
    if (!includeInactive && !go->ActiveInHierarchy()) continue;
    for (auto& c : go->Components()) {
      if (!c->Alive() || c->DestroyPending()) continue;
      if (!includeInactive && !c->Enabled()) continue;
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
  }
  return out;
}
template <class T>
T* FindObjectOfType(bool includeInactive = false) {
  auto all = FindObjectsOfType<T>(includeInactive);
  return all.empty() ? nullptr : all.front();
}
// First object with that name (active ones only unless includeInactive).
GameObject* FindGameObject(const std::string& name, bool includeInactive = false);

}  // namespace engine
