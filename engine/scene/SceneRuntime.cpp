#include "engine/scene/SceneRuntime.h"

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

struct RuntimeState {
  std::vector<Ref<Component>> pendingStarts;
  std::vector<std::shared_ptr<ObjectControl>> pendingDestroys;
};

RuntimeState& S() {
  static RuntimeState s;
  return s;
}

// Live, enabled components of active objects, in creation order.
std::vector<Ref<Component>> LiveComponents() {
  std::vector<Ref<Component>> out;
  for (auto& go : SceneManager::AllObjects())
    for (auto& c : go->Components())
      if (c->IsActiveAndEnabled() && c->Started()) out.emplace_back(c.get());
  return out;
}

}  // namespace

void SceneRuntime::CallHook(Component*, const std::function<void()>& hook) { GuardedCall(hook); }

void SceneRuntime::QueueStart(Component* c) { S().pendingStarts.emplace_back(c); }

void SceneRuntime::QueueDestroy(Object* obj) {
  obj->destroyPending_ = true;
  S().pendingDestroys.push_back(obj->Control());
}

void SceneRuntime::RunStarts() {
  // Starts queued by other starts run in the same pass.
  while (!S().pendingStarts.empty()) {
    auto batch = std::move(S().pendingStarts);
    S().pendingStarts.clear();
    for (auto& r : batch) {
      Component* c = r.Get();
      if (!c || c->started_ || !c->IsActiveAndEnabled()) continue;
      c->started_ = true;
      CallHook(c, [c] { c->Start(); });
    }
  }
}

void SceneRuntime::RunFixedUpdates() {
  for (auto& r : LiveComponents())
    if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) CallHook(c, [c] { c->FixedUpdate(); });
}

void SceneRuntime::RunUpdates() {
  for (auto& r : LiveComponents())
    if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) CallHook(c, [c] { c->Update(); });
}

void SceneRuntime::RunLateUpdates() {
  for (auto& r : LiveComponents())
    if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) CallHook(c, [c] { c->LateUpdate(); });
}

void SceneRuntime::FlushDestroys() {
  while (!S().pendingDestroys.empty()) {
    auto batch = std::move(S().pendingDestroys);
    S().pendingDestroys.clear();
    for (auto& ctl : batch)
      if (ctl->object) DestroyImmediate(ctl->object);
  }
}

void SceneRuntime::Clear() {
  S().pendingStarts.clear();
  S().pendingDestroys.clear();
}

}  // namespace engine
