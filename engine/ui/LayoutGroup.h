#pragma once
// Base of the layout groups: padding, the alignment of the children's block, the
// children that take part (active, not ignoring layout), and the sizes the group
// reports from them.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/scene/Component.h"
#include "engine/ui/Layout.h"

namespace engine::ui {

class RectTransform;

// Nine-way alignment: rows upper, middle, lower; columns left, centre, right.
enum class TextAnchor {
  UpperLeft = 0, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight
};
constexpr std::pair<int64_t, int64_t> EnumLimits(TextAnchor) { return {0, 8}; }

struct Padding {
  int left = 0, right = 0, top = 0, bottom = 0;
  void Visit(FieldVisitor& v);
  int Horizontal() const { return left + right; }
  int Vertical() const { return top + bottom; }
};

class LayoutGroup : public Component, public ILayoutElement, public ILayoutController {
 public:
  Padding Pad;
  TextAnchor ChildAlignment = TextAnchor::UpperLeft;

  float MinWidth() const override { return total_[0][0]; }
  float PreferredWidth() const override { return total_[0][1]; }
  float FlexibleWidth() const override { return total_[0][2]; }
  float MinHeight() const override { return total_[1][0]; }
  float PreferredHeight() const override { return total_[1][1]; }
  float FlexibleHeight() const override { return total_[1][2]; }

  void CalculateLayoutInputHorizontal() override;
  // Whether the sizes it reports or gives its children follow the children's own
  // sizes; a group that does not (a grid of fixed cells) need not be rebuilt when
  // only a child's sizes change.
  virtual bool UsesChildSizes() const { return true; }
  void SetDirty();
  void OnEnable() override { SetDirty(); }
  void OnDisable() override { SetDirty(); }
  void OnRectTransformDimensionsChange() override { SetDirty(); }

 protected:
  void VisitBase(FieldVisitor& v);
  RectTransform& GetRectTransform() const;
  const std::vector<RectTransform*>& Children() const { return children_; }
  void SetInput(float min, float preferred, float flexible, int axis);
  float AlignmentOnAxis(int axis) const;
  // Where a block of `required` (without padding) starts along the axis.
  float StartOffset(int axis, float required) const;
  // Places a child: x from the left, y from the top.
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);
  static void SetChildAlongAxis(RectTransform& child, int axis, float pos);

 private:
  std::vector<RectTransform*> children_;
  float total_[2][3] = {{0, 0, 0}, {0, 0, 0}};
};

}  // namespace engine::ui
