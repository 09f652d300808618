#pragma once
// The layout components on one object, found by type once per change of its
// component list and kept on its rect transform, so a rebuild walking many
// objects casts nothing. Whether each is active and enabled is asked on use.
#include <cstdint>
#include <vector>

namespace engine {
class Component;
}

namespace engine::ui {

class ILayoutController;
class ILayoutElement;
class LayoutElement;
class LayoutGroup;
class RectTransform;

struct LayoutParts {
  template <class T>
  struct Entry {
    Component* component;
    T* part;
  };
  std::vector<Entry<ILayoutElement>> elements;
  // The object's own size controllers (the fitters) first, then the rest.
  std::vector<Entry<ILayoutController>> controllers;
  std::vector<LayoutGroup*> groups;
  std::vector<LayoutElement*> layoutElements;

  static const LayoutParts& Of(const RectTransform& rt);

 private:
  uint64_t version_ = 0;
};

}  // namespace engine::ui
