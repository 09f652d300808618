#pragma once
// Small helpers over object hierarchies and sequences.
#include <string>

namespace engine {
class Transform;
}

namespace Varnholt::Utils {

class HierarchyExtensions {
 public:
  // The first transform, in breadth-first order with `root` itself first, whose
  // object's name equals `name` exactly; none when nothing matches (or no root).
  // Inactive objects are searched like active ones. For set-up code: it allocates.
  static engine::Transform* FindDeepChild(engine::Transform* root, const std::string& name);

  // Calls `action` on each element in order; an exception stops the walk and reaches
  // the caller.
  template <class Range, class Action>
  static void ForEach(Range&& items, Action&& action) {
    for (auto&& item : items) action(item);
  }
};

}  // namespace Varnholt::Utils
