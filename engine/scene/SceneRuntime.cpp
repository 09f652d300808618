#include "engine/scene/SceneRuntime.h"

#include <vector>

#include "engine/core/ScratchVectors.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace engine {
namespace {

// The components a hook pass calls, as they were when the list was made.
struct HookList {
  std::vector<Ref<Component>> components;
  unsigned version = 0;
  bool made = false;
};

struct RuntimeState {
  std::vector<Ref<Component>> pendingStarts;
  std::vector<std::shared_ptr<ObjectControl>> pendingDestroys;
  HookList hookLists[3];  // fixed update, update, late update
};

RuntimeState& S() {
  static RuntimeState s;
  return s;
}

}  // namespace

// Runs `hook` on the live, enabled components of active objects, in creation
// order, as they were when the pass began (each checked again before its turn).
// Components whose type has been seen to leave the hook empty are passed over.
// The scene is walked for them only after a change (HooksChanged): most frames
// change nothing, and a scene holds hundreds of components of which a few have
// the hook.
template <class Hook>
void SceneRuntime::ForLiveComponents(unsigned char skip, Hook hook) {
  HookList& list = S().hookLists[skip == Component::kNoFixedUpdate ? 0 : skip == Component::kNoUpdate ? 1 : 2];
  if (!list.made || list.version != hooksVersion_) {
    list.components.clear();
    for (auto& go : SceneManager::AllObjects())
      for (auto& c : go->Components())
        if (c->IsActiveAndEnabled() && c->Started() && !(c->noHooks_ & skip)) list.components.emplace_back(c.get());
    list.version = hooksVersion_;
    list.made = true;
  }
  static ScratchVectors<Ref<Component>> pool;
  ScratchVectors<Ref<Component>>::Loan live(pool);
  live->assign(list.components.begin(), list.components.end());
  for (auto& r : *live)
    if (Component* c = r.Get(); c && c->IsActiveAndEnabled()) {
      SceneRuntime::CallHook(c, [c, &hook] { hook(c); });
      // Its type turned out to leave the hook empty: the list is made again without it.
      if (Component* after = r.Get(); after && (after->noHooks_ & skip)) HooksChanged();
    }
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
      HooksChanged();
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
  for (HookList& list : S().hookLists) list = HookList{};
}

}  // namespace engine
