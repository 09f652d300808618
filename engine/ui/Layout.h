#pragma once
// The layout protocol. Elements report minimum, preferred and flexible sizes per
// axis; controllers set sizes and positions. A rebuild runs, for x then for y,
// the elements' input calculation from the leaves up and the controllers from
// the root down (an object's self controllers, the fitters, before its group).
#include "engine/math/Math.h"

namespace engine::ui {

class RectTransform;

class ILayoutElement {
 public:
  virtual ~ILayoutElement() = default;
  virtual void CalculateLayoutInputHorizontal() {}
  virtual void CalculateLayoutInputVertical() {}
  // A negative value says nothing about that size.
  virtual float MinWidth() const { return -1; }
  virtual float PreferredWidth() const { return -1; }
  virtual float FlexibleWidth() const { return -1; }
  virtual float MinHeight() const { return -1; }
  virtual float PreferredHeight() const { return -1; }
  virtual float FlexibleHeight() const { return -1; }
  // The highest priority with a value wins (a layout element says 1, the rest 0).
  virtual int LayoutPriority() const { return 0; }
};

class ILayoutController {
 public:
  virtual ~ILayoutController() = default;
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;
};

// A controller of its own rectangle (the fitters).
class ILayoutSelfController : public ILayoutController {};

// What the elements on an object say; axis 0 is x, 1 is y.
namespace layout_utility {
float MinSize(const RectTransform& rt, int axis);
// Never below the minimum.
float PreferredSize(const RectTransform& rt, int axis);
float FlexibleSize(const RectTransform& rt, int axis);
// True when the object takes part in its parent's layout.
bool TakesPart(const RectTransform& rt);
}  // namespace layout_utility

}  // namespace engine::ui
