/*
 * The three queries climb from a transform to the top through Walk, which visits enabled groups
 * only. Alphas multiply, so 0.5 under 0.5 gives 0.25, while a single group that says no settles
 * the other two.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(engine::ui::CanvasGroup, "CanvasGroup");

namespace engine::ui {

void CanvasGroup::Visit(FieldVisitor& v) {
  v.Field("Alpha", alpha_);
  v.Field("Interactable", Interactable);
  v.Field("BlocksRaycasts", BlocksRaycasts);
  v.Field("IgnoreParentGroups", IgnoreParentGroups);
  // A loaded alpha goes through the same clamp as one set from code.
  if (v.Reading()) SetAlpha(alpha_);
}

void CanvasGroup::SetAlpha(float a) {
  // A non-finite alpha counts as fully opaque.
  a = std::isfinite(a) ? std::clamp(a, 0.0f, 1.0f) : 1.0f;
  if (a == alpha_) return;
  alpha_ = a;
}

template <class F>
static void Walk(const Transform& t, F f) {
  for (const Transform* p = &t; p; p = p->Parent())
    for (auto* g : p->GetGameObject().GetComponents<CanvasGroup>()) {
      if (!g->IsActiveAndEnabled()) continue;
      // The group is applied before its IgnoreParentGroups is looked at, so it still counts itself
      // and cuts off only what comes after it.
      if (!f(*g)) return;
      if (g->IgnoreParentGroups) return;
    }
}

float CanvasGroup::AlphaOf(const Transform& t) {
  float a = 1.0f;
  Walk(t, [&](CanvasGroup& g) {
    a *= g.Alpha();
    return true;
  });
  return a;
}

bool CanvasGroup::InteractableOf(const Transform& t) {
  bool on = true;
  Walk(t, [&](CanvasGroup& g) {
    if (!g.Interactable) on = false;
    return on;
  });
  return on;
}

bool CanvasGroup::BlocksRaycastsOf(const Transform& t) {
  bool on = true;
  Walk(t, [&](CanvasGroup& g) {
    if (!g.BlocksRaycasts) on = false;
    return on;
  });
  return on;
}

}  // namespace engine::ui
