/*
 * Searches a transform tree by name with a first-in, first-out queue: children join at the back,
 * so a shallow match beats a deeper one under an earlier sibling.
 */
#include "game/core/HierarchyExtensions.h"

#include <deque>

#include "engine/scene/Transform.h"

namespace Varnholt::Utils {

engine::Transform* HierarchyExtensions::FindDeepChild(engine::Transform* root, const std::string& name) {
  if (!root) return nullptr;
  std::deque<engine::Transform*> queue{root};
  while (!queue.empty()) {
    engine::Transform* t = queue.front();
    queue.pop_front();
    if (t->GetGameObject().Name() == name) return t;
    for (engine::Transform* child : t->Children()) queue.push_back(child);
  }
  return nullptr;
}

}  // namespace Varnholt::Utils
