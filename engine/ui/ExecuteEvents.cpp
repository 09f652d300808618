/*
 * Finds which object takes an event and calls the matching hook on its components. GetEventHandler
 * climbs from an object to the nearest active one with an enabled taker, Execute calls the takers
 * on one object, and ExecuteHierarchy does both and returns the object found.
 */
#include "engine/ui/ExecuteEvents.h"

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"

namespace engine::ui {

static bool Takes(const Component& c, unsigned kind) { return (c.HandledEvents() & kind) && c.IsActiveAndEnabled(); }

GameObject* GetEventHandler(unsigned kind, GameObject* go) {
  for (Transform* t = go ? &go->GetTransform() : nullptr; t; t = t->Parent()) {
    GameObject& o = t->GetGameObject();
    if (!o.ActiveInHierarchy()) continue;
    for (auto& c : o.Components())
      if (Takes(*c, kind)) return &o;
  }
  return nullptr;
}

// The kind alone decides the cast, so callers must pass PointerEventData for pointer kinds and
// AxisEventData for kMove.
static void Call(Component* c, unsigned kind, BaseEventData& data) {
  auto& p = static_cast<PointerEventData&>(data);
  switch (kind) {
    case kPointerEnter: c->OnPointerEnter(p); break;
    case kPointerExit: c->OnPointerExit(p); break;
    case kPointerDown: c->OnPointerDown(p); break;
    case kPointerUp: c->OnPointerUp(p); break;
    case kPointerClick: c->OnPointerClick(p); break;
    case kBeginDrag: c->OnBeginDrag(p); break;
    case kDrag: c->OnDrag(p); break;
    case kEndDrag: c->OnEndDrag(p); break;
    case kScroll: c->OnScroll(p); break;
    case kSelect: c->OnSelect(data); break;
    case kDeselect: c->OnDeselect(data); break;
    case kSubmit: c->OnSubmit(data); break;
    case kCancel: c->OnCancel(data); break;
    case kMove: c->OnMove(static_cast<AxisEventData&>(data)); break;
  }
}

bool Execute(unsigned kind, GameObject* go, BaseEventData& data) {
  if (!go || !go->Alive()) return false;
  Ref<GameObject> self(go);
  // Collected before any call, so handlers may add or remove components without disturbing the
  // loop.
  std::vector<Ref<Component>> takers;
  for (auto& c : go->Components())
    if (Takes(*c, kind)) takers.push_back(Ref<Component>(c.get()));
  for (auto& r : takers) {
    // A taker may destroy or hide the object, or switch another taker off.
    if (!self || self->DestroyPending() || !self->ActiveInHierarchy()) break;
    Component* c = r.Get();
    if (!c || c->DestroyPending() || !c->IsActiveAndEnabled()) continue;
    SceneRuntime::CallHook(c, [&] { Call(c, kind, data); });
  }
  // True if there were takers at the start, even if some were skipped.
  return !takers.empty();
}

GameObject* ExecuteHierarchy(unsigned kind, GameObject* go, BaseEventData& data) {
  GameObject* h = GetEventHandler(kind, go);
  // The result is ignored: h is returned even if its handler has destroyed it.
  if (h) Execute(kind, h, data);
  return h;
}

}  // namespace engine::ui
