#include "engine/scene/SceneRuntime.h"

#include <vector>

#include "engine/core/ScratchVectors.h"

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

}  // namespace

// Runs `hook` on the live, enabled components of active objects, in creation
// order, as they were when the pass began (each checked again before its turn).
// Components whose type has been seen to leave the hook empty are passed over.
template <class Hook>
void SceneRuntime::ForLiveComponents(unsigned char skip, Hook hook) {
  static ScratchVectors<Ref<Component>> pool;
  ScratchVectors<Ref<Component>>::Loan live(pool);
  for (auto& go : SceneManager::AllObjects())
    for (auto& c : go->Components())
      if (c->IsActiveAndEnabled() && c->Started() && !(c->noHooks_ & skip)) live->emplace_back(c.get());
  for (auto& r : *live)
    if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) SceneRuntime::CallHook(c, [c, &hook] { hook(c); });
}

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
  ForLiveComponents(Component::kNoFixedUpdate, [](Component* c) { c->FixedUpdate(); });
}

void SceneRuntime::RunUpdates() {
  ForLiveComponents(Component::kNoUpdate, [](Component* c) { c->Update(); });
}

void SceneRuntime::RunLateUpdates() {
  ForLiveComponents(Component::kNoLateUpdate, [](Component* c) { c->LateUpdate(); });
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
