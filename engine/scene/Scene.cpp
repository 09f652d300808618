/*
 * Keeps the registered objects and the scenes in one static state, and loads, builds and unloads
 * scenes. A load has two steps: the registered loader reads the scene into a parsed document, then
 * BuildScene turns that into objects, sets the active scene and calls the listeners. LoadScene
 * does both at once; LoadSceneAsync reads on a worker thread and leaves the building to
 * PumpAsyncLoads. The worker hands over its result under the load's mutex, while the shared state
 * has no lock and belongs to the main thread. A loader must be set before the first load.
 */
#include "engine/scene/Scene.h"

#include <algorithm>
#include <mutex>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/scene/SceneRuntime.h"

namespace engine {
namespace {

// One asynchronous load. The main thread fills op, name, file, buildIndex and mode before the
// worker starts; the worker then writes doc, error and parsed under the mutex.
struct PendingLoad {
  std::shared_ptr<AsyncOperation> op;
  std::string name, file;
  int buildIndex;
  LoadSceneMode mode;
  std::mutex mutex;
  bool parsed = false;
  std::unique_ptr<ParsedScene> doc;
  std::string error;
  std::thread worker;
};

struct ManagerState {
  // List iterators stay valid while other entries come and go, so each object can keep its own
  // entry and leave without a search.
  std::list<std::unique_ptr<GameObject>> objects;
  std::vector<std::unique_ptr<Scene>> scenes;
  Scene* active = nullptr;
  Scene* persistent = nullptr;
  std::vector<std::shared_ptr<PendingLoad>> loads;
  std::vector<std::function<void(Scene*)>> loadedListeners;
};

ManagerState& S() {
  static ManagerState s;
  return s;
}

// Makes missing scenes on demand, which is why ActiveScene and PersistentScene can rely on a
// result. The active slot is empty at the start and after its scene was unloaded.
void EnsureScenes() {
  auto& s = S();
  if (!s.persistent) {
    s.scenes.push_back(std::make_unique<Scene>("DontDestroyOnLoad", "", -1));
    s.persistent = s.scenes.back().get();
    s.persistent->persistent_ = true;
  }
  if (!s.active) {
    s.scenes.push_back(std::make_unique<Scene>("Untitled", "", -1));
    s.active = s.scenes.back().get();
  }
}

std::unique_ptr<SceneLoader>& LoaderSlot() {
  static std::unique_ptr<SceneLoader> loader;
  return loader;
}

const SceneLoader& Loader() {
  if (!LoaderSlot()) throw Error("no scene loader is registered");
  return *LoaderSlot();
}

// Gives the position in the build list, or -1 for a name that is not in it.
int BuildIndexOf(const std::string& name) {
  auto list = Loader().BuildScenes();
  auto it = std::find(list.begin(), list.end(), name);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string NameOfIndex(int index) {
  auto list = Loader().BuildScenes();
  if (index < 0 || index >= static_cast<int>(list.size()))
    throw Error("no scene with build index " + std::to_string(index));
  return list[index];
}

}  // namespace

const std::list<std::unique_ptr<GameObject>>& SceneManager::AllObjects() { return S().objects; }

Scene* SceneManager::ActiveScene() {
  EnsureScenes();
  return S().active;
}
// Null and the persistent scene are ignored, so the active scene is one that UnloadScene accepts.
void SceneManager::SetActiveScene(Scene* s) {
  if (s && !s->persistent_) S().active = s;
}
Scene* SceneManager::PersistentScene() {
  EnsureScenes();
  return S().persistent;
}

Scene* SceneManager::CreateScene(const std::string& name) {
  EnsureScenes();
  S().scenes.push_back(std::make_unique<Scene>(name, "", -1));
  return S().scenes.back().get();
}

std::vector<Scene*> SceneManager::LoadedScenes() {
  EnsureScenes();
  std::vector<Scene*> out;
  for (auto& s : S().scenes) out.push_back(s.get());
  return out;
}

void SceneManager::Register(std::unique_ptr<GameObject> obj) {
  GameObject* raw = obj.get();
  auto& v = S().objects;
  raw->registryEntry_ = v.insert(v.end(), std::move(obj));
  raw->registered_ = true;
  SceneRuntime::HooksChanged();
}

void SceneManager::Unregister(GameObject* obj) {
  auto& v = S().objects;
  if (!obj->registered_) return;
  obj->registered_ = false;
  // Ownership moves to a local first, so the object dies on return, when the list no longer holds
  // its entry. The caller's pointer is dangling from then on.
  std::unique_ptr<GameObject> owned = std::move(*obj->registryEntry_);
  v.erase(obj->registryEntry_);
  SceneRuntime::HooksChanged();
}

void SceneManager::UnloadScene(Scene* scene) {
  if (!scene || scene->persistent_) return;
  // Disable hooks of the whole scene first, then destroy. The roots leave the scene's
  // list at once (one by one would cost the length of the list each).
  std::vector<Ref<GameObject>> roots(scene->roots_.begin(), scene->roots_.end());
  // Each ref is tested before use, because a hook of one root may destroy another.
  for (auto& r : roots)
    if (r && r->ActiveInHierarchy()) r->RunDeactivation();
  // Hooks run by the destruction may add new roots to this scene, so batches are taken until none
  // is left.
  while (!scene->roots_.empty()) {
    std::vector<Ref<GameObject>> batch(scene->roots_.begin(), scene->roots_.end());
    scene->roots_.clear();
    for (auto& r : batch)
      if (r) r->DestroyNow();
  }
  auto& s = S();
  auto it = std::find_if(s.scenes.begin(), s.scenes.end(), [scene](auto& p) { return p.get() == scene; });
  if (it != s.scenes.end()) s.scenes.erase(it);
  if (s.active == scene) s.active = nullptr;
}

static Scene* BuildScene(const std::string& name, int buildIndex, const ParsedScene& doc,
                         const std::string& file, LoadSceneMode mode) {
  auto& s = S();
  EnsureScenes();
  if (mode == LoadSceneMode::Single) {
    std::vector<Scene*> old;
    // The scenes are collected first because UnloadScene erases from the vector walked here.
    for (auto& sc : s.scenes)
      if (!sc->persistent_) old.push_back(sc.get());
    for (Scene* sc : old) SceneManager::UnloadScene(sc);
  }
  s.scenes.push_back(std::make_unique<Scene>(name, file, buildIndex));
  Scene* scene = s.scenes.back().get();
  Scene* previousActive = s.active;
  // Code that asks for the active scene during the build gets the new one. An additive load puts
  // the former one back afterwards.
  s.active = scene;
  try {
    Loader().Build(doc, file, scene);
  } catch (...) {
    // A failed build takes its partly built scene with it. After a Single load the old scenes are
    // already gone, so EnsureScenes supplies an empty one.
    SceneManager::UnloadScene(scene);
    s.active = previousActive;
    EnsureScenes();
    throw;
  }
  if (mode == LoadSceneMode::Additive && previousActive) s.active = previousActive;
  // Iterating over a copy lets a listener add another one; the addition is first called for the
  // next scene.
  auto listeners = s.loadedListeners;
  for (auto& l : listeners) GuardedCall([&] { l(scene); });
  return scene;
}

void SceneManager::SetLoader(std::unique_ptr<SceneLoader> loader) { LoaderSlot() = std::move(loader); }

Scene* SceneManager::LoadScene(const std::string& name, LoadSceneMode mode) {
  const std::string file = Loader().FileOf(name);
  // Reading comes before BuildScene unloads anything, so a scene that cannot be read throws while
  // the current ones are still intact.
  auto doc = Loader().Read(name);
  return BuildScene(name, BuildIndexOf(name), *doc, file, mode);
}

Scene* SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) { return LoadScene(NameOfIndex(buildIndex), mode); }

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name, LoadSceneMode mode) {
  auto load = std::make_shared<PendingLoad>();
  load->op = std::make_shared<AsyncOperation>();
  load->name = name;
  load->mode = mode;
  load->file = Loader().FileOf(name);
  try {
    load->buildIndex = BuildIndexOf(name);
  } catch (const std::exception&) {
    load->buildIndex = -1;
  }
  PendingLoad* raw = load.get();
  const SceneLoader* loader = &Loader();
  // The raw pointer stays valid because the queue holds the load until the thread is joined. An
  // exception escaping a thread ends the process, so a failed read travels as text.
  load->worker = std::thread([raw, loader, name] {
    std::unique_ptr<ParsedScene> doc;
    std::string error;
    try {
      doc = loader->Read(name);
    } catch (const std::exception& e) {
      error = e.what();
    }
    std::lock_guard lock(raw->mutex);
    raw->doc = std::move(doc);
    raw->error = std::move(error);
    raw->parsed = true;
  });
  S().loads.push_back(load);
  return load->op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
  // A bad index yields an operation that is already done and carries the error text, so callers of
  // this overload handle it like a failed load.
  try {
    return LoadSceneAsync(NameOfIndex(buildIndex), mode);
  } catch (const std::exception& e) {
    auto op = std::make_shared<AsyncOperation>();
    op->done_ = true;
    op->progress_ = 1.0f;
    op->error_ = e.what();
    return op;
  }
}

void SceneManager::PumpAsyncLoads() {
  auto& s = S();
  // Loads finish in the order they were asked for.
  while (!s.loads.empty()) {
    auto load = s.loads.front();
    {
      std::lock_guard lock(load->mutex);
      // While the front load is still being read, later ones wait even if their workers have
      // finished.
      if (!load->parsed) {
        load->op->progress_ = 0.5f;
        return;
      }
    }
    if (load->worker.joinable()) load->worker.join();
    // The load leaves the queue before it is built, since hooks and listeners may queue more
    // loads; this loop then picks those up.
    s.loads.erase(s.loads.begin());
    load->op->progress_ = 0.9f;
    if (load->error.empty()) {
      try {
        load->op->scene_ = BuildScene(load->name, load->buildIndex, *load->doc, load->file, load->mode);
      } catch (const std::exception& e) {
        load->error = e.what();
      }
    }
    if (!load->error.empty()) {
      load->op->error_ = load->error;
      Log::Error("scene load failed: " + load->error);
    }
    load->op->progress_ = 1.0f;
    load->op->done_ = true;
  }
}

bool SceneManager::HasPendingLoads() { return !S().loads.empty(); }

void SceneManager::AddSceneLoadedListener(std::function<void(Scene*)> fn) {
  S().loadedListeners.push_back(std::move(fn));
}

void SceneManager::DestroyAll() {
  auto& s = S();
  // Workers write into these loads through raw pointers, so each is joined before the queue lets
  // go of them.
  for (auto& l : s.loads)
    if (l->worker.joinable()) l->worker.join();
  s.loads.clear();
  std::vector<Scene*> all;
  for (auto& sc : s.scenes) all.push_back(sc.get());
  for (Scene* sc : all) {
    // UnloadScene refuses persistent scenes, so the flag is dropped first.
    sc->persistent_ = false;
    UnloadScene(sc);
  }
  // Objects left without a scene (should be none).
  while (!s.objects.empty()) s.objects.back()->DestroyNow();
  s.scenes.clear();
  s.active = nullptr;
  s.persistent = nullptr;
  s.loadedListeners.clear();
}

GameObject* FindGameObject(const std::string& name, bool includeInactive) {
  for (auto& go : SceneManager::AllObjects())
    if (go->Name() == name && (includeInactive || go->ActiveInHierarchy())) return go.get();
  return nullptr;
}

}  // namespace engine
