/*
 * Measures and places children in a line for the row and column groups. CalcAlongAxis sums or
 * maximises the children's sizes into the group's totals, and SetChildrenAlongAxis later reads
 * those totals back to share out the real rectangle, so the input pass for an axis has to come
 * before its set pass. Both get each child's sizes from ChildSizes, so measuring and placing agree
 * on them.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/serial/FieldVisitor.h"
#include "engine/ui/RectTransform.h"

STRIDEON_COMPONENT(engine::ui::HorizontalLayoutGroup, "HorizontalLayoutGroup");
STRIDEON_COMPONENT(engine::ui::VerticalLayoutGroup, "VerticalLayoutGroup");

namespace engine::ui {

void HorizontalOrVerticalLayoutGroup::Visit(FieldVisitor& v) {
  VisitBase(v);
  v.Field("Spacing", Spacing);
  v.Field("ChildControlWidth", ChildControlWidth);
  v.Field("ChildControlHeight", ChildControlHeight);
  v.Field("ChildForceExpandWidth", ChildForceExpandWidth);
  v.Field("ChildForceExpandHeight", ChildForceExpandHeight);
}

// An uncontrolled child reports its current size delta as both minimum and preferred, so it can't
// be squeezed. Forced expansion raises flexible to at least 1, which gives children that asked for
// nothing equal shares of the spare room.
void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, bool control, bool expand,
                                                 float& min, float& preferred, float& flexible) const {
  if (!control) {
    min = child.SizeDelta()[axis];
    preferred = min;
    flexible = 0;
  } else {
    min = layout_utility::MinSize(child, axis);
    preferred = layout_utility::PreferredSize(child, axis);
    flexible = layout_utility::FlexibleSize(child, axis);
  }
  if (expand) flexible = std::max(flexible, 1.0f);
}

void HorizontalOrVerticalLayoutGroup::CalcAlongAxis(int axis, bool vertical) {
  const float padding = axis == 0 ? Pad.Horizontal() : Pad.Vertical();
  const bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
  const bool expand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
  float totalMin = padding, totalPreferred = padding, totalFlexible = 0;
  // True when the axis runs across the line of children: y for a row, x for a column. Across, the
  // largest child decides the totals; along, the sizes add up.
  const bool across = vertical ^ (axis == 1);
  for (RectTransform* child : Children()) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, control, expand, min, preferred, flexible);
    if (across) {
      totalMin = std::max(min + padding, totalMin);
      totalPreferred = std::max(preferred + padding, totalPreferred);
      totalFlexible = std::max(flexible, totalFlexible);
    } else {
      totalMin += min + Spacing;
      totalPreferred += preferred + Spacing;
      totalFlexible += flexible;
    }
  }
  // The loop adds spacing after every child, so one is taken off. Three children of 50 with
  // spacing 10 and padding 20 give 20 + 180 - 10 = 190.
  if (!across && !Children().empty()) {
    totalMin -= Spacing;
    totalPreferred -= Spacing;
  }
  totalPreferred = std::max(totalMin, totalPreferred);
  SetInput(totalMin, totalPreferred, totalFlexible, axis);
}

void HorizontalOrVerticalLayoutGroup::SetChildrenAlongAxis(int axis, bool vertical) {
  const float size = GetRectTransform().GetRect().Size()[axis];
  const bool control = axis == 0 ? ChildControlWidth : ChildControlHeight;
  const bool expand = axis == 0 ? ChildForceExpandWidth : ChildForceExpandHeight;
  const float alignment = AlignmentOnAxis(axis);
  const bool across = vertical ^ (axis == 1);
  const float padding = axis == 0 ? Pad.Horizontal() : Pad.Vertical();
  if (across) {
    const float inner = size - padding;
    for (RectTransform* child : Children()) {
      float min, preferred, flexible;
      ChildSizes(*child, axis, control, expand, min, preferred, flexible);
      // The inner maxima keep the upper bound from falling below min, which std::clamp requires.
      // With size 200, padding 20, min 50 and preferred 80, a child gets 80, or 180 if it is
      // flexible.
      const float required = std::clamp(inner, min, flexible > 0 ? std::max(min, size) : std::max(min, preferred));
      const float start = StartOffset(axis, required);
      if (control) {
        SetChildAlongAxis(*child, axis, start, required);
      } else {
        const float offsetInCell = (required - child->SizeDelta()[axis]) * alignment;
        SetChildAlongAxis(*child, axis, start + offsetInCell);
      }
    }
    return;
  }
  const float totalMin = axis == 0 ? MinWidth() : MinHeight();
  const float totalPreferred = axis == 0 ? PreferredWidth() : PreferredHeight();
  const float totalFlexible = axis == 0 ? FlexibleWidth() : FlexibleHeight();
  float pos = axis == 0 ? Pad.left : Pad.top;
  float flexibleMultiplier = 0;
  const float surplus = size - totalPreferred;
  if (surplus > 0) {
    // StartOffset adds the padding itself, so it is taken out of the total here.
    if (totalFlexible == 0) pos = StartOffset(axis, totalPreferred - padding);
    else if (totalFlexible > 0) flexibleMultiplier = surplus / totalFlexible;
  }
  // Below the preferred total, all children move from minimum to preferred by the same fraction:
  // size 150 between totals 100 and 200 gives 0.5. Equal totals skip the division by zero.
  float minMaxLerp = 0;
  if (totalMin != totalPreferred) minMaxLerp = std::clamp((size - totalMin) / (totalPreferred - totalMin), 0.0f, 1.0f);
  for (RectTransform* child : Children()) {
    float min, preferred, flexible;
    ChildSizes(*child, axis, control, expand, min, preferred, flexible);
    float childSize = min + (preferred - min) * minMaxLerp;
    childSize += flexible * flexibleMultiplier;
    if (control) {
      SetChildAlongAxis(*child, axis, pos, childSize);
    } else {
      // The child keeps its size and is aligned inside its cell: 50 wide in a cell of 80, centred,
      // is shifted by 15.
      const float offsetInCell = (childSize - child->SizeDelta()[axis]) * alignment;
      SetChildAlongAxis(*child, axis, pos + offsetInCell);
    }
    pos += childSize + Spacing;
  }
}

}  // namespace engine::ui
