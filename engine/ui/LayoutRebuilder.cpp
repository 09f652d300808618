/*
 * Collects layout work in two lists and carries it out when RebuildPending runs. One list holds
 * roots to rebuild, the other objects whose reported sizes may have changed; MeasureChecked turns
 * the second into roots, but only where the numbers differ. A rebuild finishes the horizontal axis
 * before it starts the vertical one. On each axis Inputs gathers sizes from the leaves up, then
 * Controls applies them from the root down.
 */
#include "engine/ui/LayoutRebuilder.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/core/Object.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/LayoutParts.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {
namespace {

std::vector<Ref<RectTransform>>& Pending() {
  static std::vector<Ref<RectTransform>> p;
  return p;
}
// Above zero while a rebuild runs; both Mark functions then return at once, so sizes set by the
// rebuild do not queue it again. It is a count, so a nested rebuild that ends does not lift the
// guard of the outer one.
int gRebuilding = 0;

bool Live(const Component* c) { return c->IsActiveAndEnabled(); }

// What an object's elements report: min, preferred, flexible per axis.
struct ReportedSizes {
  float v[2][3];
  bool operator==(const ReportedSizes& o) const {
    for (int a = 0; a < 2; ++a)
      for (int k = 0; k < 3; ++k)
        if (v[a][k] != o.v[a][k]) return false;
    return true;
  }
};
ReportedSizes Reported(const RectTransform& rt) {
  ReportedSizes s;
  for (int a = 0; a < 2; ++a) {
    s.v[a][0] = layout_utility::MinSize(rt, a);
    s.v[a][1] = layout_utility::PreferredSize(rt, a);
    s.v[a][2] = layout_utility::FlexibleSize(rt, a);
  }
  return s;
}

// Elements to measure again, with what they reported when first marked.
struct ElementCheck {
  Ref<RectTransform> rt;
  ReportedSizes before;
};
std::vector<ElementCheck>& Checks() {
  static std::vector<ElementCheck> c;
  return c;
}


// A null parent fails the cast and gives false, which ends a climb at the top of the scene. True
// also proves that the object is a RectTransform, so callers may static_cast it.
bool HasGroup(const Transform* t) {
  auto* rt = dynamic_cast<const RectTransform*>(t);
  if (!rt) return false;
  for (LayoutGroup* g : LayoutParts::Of(*rt).groups)
    if (Live(g)) return true;
  return false;
}

// Whether a group on the object sizes or places its children by their sizes.
bool HasGroupUsingChildSizes(const Transform* t) {
  auto* rt = dynamic_cast<const RectTransform*>(t);
  if (!rt) return false;
  for (LayoutGroup* g : LayoutParts::Of(*rt).groups)
    if (Live(g) && g->UsesChildSizes()) return true;
  return false;
}

void AddPending(RectTransform& root) {
  auto& p = Pending();
  for (auto& r : p)
    if (r.Get() == &root) return;
  p.push_back(Ref<RectTransform>(&root));
}

void MeasureChecked() {
  // The list is taken out first, so marks made while measuring wait in a fresh list for the next
  // round.
  auto checks = std::move(Checks());
  Checks().clear();
  for (auto& c : checks) {
    RectTransform* rt = c.rt.Get();
    if (!rt || !rt->GetGameObject().ActiveInHierarchy()) continue;
    const auto& elements = LayoutParts::Of(*rt).elements;
    for (auto& e : elements)
      if (Live(e.component)) e.part->CalculateLayoutInputHorizontal();
    for (auto& e : elements)
      if (Live(e.component)) e.part->CalculateLayoutInputVertical();
    // A label that reported a preferred width of 80 and still does is dropped here; at 95 it goes
    // on to queue a root.
    if (Reported(*rt) == c.before) continue;
    RectTransform* root = rt;
    while (HasGroupUsingChildSizes(root->Parent())) root = static_cast<RectTransform*>(root->Parent());
    AddPending(*root);
  }
}

// Children go before the object itself, so a group can work out its sizes from what its children
// already report.
void Inputs(RectTransform& rt, int axis) {
  if (!rt.GetGameObject().ActiveInHierarchy()) return;
  for (Transform* ch : rt.Children())
    if (auto* c = dynamic_cast<RectTransform*>(ch)) Inputs(*c, axis);
  for (auto& e : LayoutParts::Of(rt).elements)
    if (Live(e.component)) axis == 0 ? e.part->CalculateLayoutInputHorizontal() : e.part->CalculateLayoutInputVertical();
}

// Parents go before children, so a child's controllers already see the size its parent gave it.
void Controls(RectTransform& rt, int axis) {
  if (!rt.GetGameObject().ActiveInHierarchy()) return;
  Ref<RectTransform> self(&rt);
  // A copy: a controller may add or remove components.
  std::vector<ILayoutController*> controllers;
  for (auto& c : LayoutParts::Of(rt).controllers)
    if (Live(c.component)) controllers.push_back(c.part);
  for (ILayoutController* c : controllers) {
    axis == 0 ? c->SetLayoutHorizontal() : c->SetLayoutVertical();
    // A controller may have destroyed the object, and then its children must not be touched.
    if (!self) return;
  }
  const std::vector<Transform*> children = rt.Children();
  for (Transform* ch : children)
    if (auto* c = dynamic_cast<RectTransform*>(ch)) Controls(*c, axis);
}

}  // namespace

namespace layout_utility {

// The highest priority wins, and among equals the largest value. With 50 and 80 at priority 1 and
// 200 at priority 0 the result is 80. The fallback is returned when no live element gives a usable
// value.
static float Pick(const RectTransform& rt, float (ILayoutElement::*get)() const, float fallback) {
  float value = fallback;
  int priority = INT32_MIN;
  for (auto& entry : LayoutParts::Of(rt).elements) {
    if (!entry.component->IsActiveAndEnabled()) continue;
    ILayoutElement* e = entry.part;
    const float v = (e->*get)();
    // The negated test skips NaN as well as negative values, so a negative size means the element
    // has no say.
    if (!(v >= 0)) continue;
    const int p = e->LayoutPriority();
    if (p > priority) {
      priority = p;
      value = v;
    } else if (p == priority && v > value) {
      value = v;
    }
  }
  return value;
}

float MinSize(const RectTransform& rt, int axis) {
  return Pick(rt, axis == 0 ? &ILayoutElement::MinWidth : &ILayoutElement::MinHeight, 0.0f);
}
float PreferredSize(const RectTransform& rt, int axis) {
  // A minimum of 120 with a preferred size of 80 gives 120.
  return std::max(MinSize(rt, axis),
                  Pick(rt, axis == 0 ? &ILayoutElement::PreferredWidth : &ILayoutElement::PreferredHeight, 0.0f));
}
float FlexibleSize(const RectTransform& rt, int axis) {
  return Pick(rt, axis == 0 ? &ILayoutElement::FlexibleWidth : &ILayoutElement::FlexibleHeight, 0.0f);
}
bool TakesPart(const RectTransform& rt) {
  if (!rt.GetGameObject().ActiveInHierarchy()) return false;
  for (LayoutElement* e : LayoutParts::Of(rt).layoutElements)
    if (e->IsActiveAndEnabled() && e->IgnoreLayout) return false;
  return true;
}

}  // namespace layout_utility

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform& rt) {
  if (gRebuilding) return;
  // Up through every parent that lays out its children.
  RectTransform* root = &rt;
  while (HasGroup(root->Parent())) root = static_cast<RectTransform*>(root->Parent());
  AddPending(*root);
}

void LayoutRebuilder::MarkLayoutElementChanged(RectTransform& rt) {
  if (gRebuilding) return;
  auto& c = Checks();
  for (auto& e : c)
    if (e.rt.Get() == &rt) return;  // keeps what it reported before the first change
  c.push_back({Ref<RectTransform>(&rt), Reported(rt)});
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rt) {
  ++gRebuilding;
  Ref<RectTransform> self(&rt);
  // Widths are settled before heights are asked for, since a height can depend on the width, as
  // with wrapped text.
  for (int axis = 0; axis < 2 && self; ++axis) {
    Inputs(rt, axis);
    if (self) Controls(rt, axis);
  }
  --gRebuilding;
}

// Work still marked after the fourth round stays in the lists for the next call.
void LayoutRebuilder::RebuildPending() {
  // A rebuild can mark more (a text resized by a fitter); a few rounds settle it.
  for (int round = 0; round < 4 && (!Pending().empty() || !Checks().empty()); ++round) {
    MeasureChecked();
    auto roots = std::move(Pending());
    Pending().clear();
    // Outer roots first: an inner one inside an outer one is rebuilt with it.
    for (auto& r : roots)
      if (RectTransform* rt = r.Get()) ForceRebuildLayoutImmediate(*rt);
  }
}

bool LayoutRebuilder::HasPending() { return !Pending().empty() || !Checks().empty(); }

}  // namespace engine::ui
