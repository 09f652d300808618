/*
 * Sorts an object's components by layout role and keeps the lists in a cache on its RectTransform,
 * rebuilt when the component version changes.
 */
#include "engine/ui/LayoutParts.h"

#include <algorithm>

#include "engine/scene/GameObject.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

const LayoutParts& LayoutParts::Of(const RectTransform& rt) {
  LayoutParts& p = rt.LayoutPartsCache();
  const GameObject& go = rt.GetGameObject();
  if (p.version_ == go.ComponentsVersion()) return p;
  p.version_ = go.ComponentsVersion();
  p.elements.clear();
  p.controllers.clear();
  p.groups.clear();
  p.layoutElements.clear();
  for (auto& owned : go.Components()) {
    Component* c = owned.get();
    // One component can land in several lists: a layout group is an element, a controller and a
    // group.
    if (auto* e = dynamic_cast<ILayoutElement*>(c)) p.elements.push_back({c, e});
    if (auto* l = dynamic_cast<ILayoutController*>(c)) p.controllers.push_back({c, l});
    if (auto* g = dynamic_cast<LayoutGroup*>(c)) p.groups.push_back(g);
    if (auto* le = dynamic_cast<LayoutElement*>(c)) p.layoutElements.push_back(le);
  }
  // Self controllers go first, as the rebuild order demands; the stable partition keeps component
  // order within both halves.
  std::stable_partition(p.controllers.begin(), p.controllers.end(), [](const Entry<ILayoutController>& e) {
    return dynamic_cast<ILayoutSelfController*>(e.part) != nullptr;
  });
  return p;
}

}  // namespace engine::ui
