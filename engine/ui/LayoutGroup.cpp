/*
 * Gives the concrete groups their shared parts: the list of children, the stored totals, and the
 * arithmetic for aligning and placing. The horizontal input pass collects the children, and the
 * later passes reuse that list, so it has to run first.
 */
#include "engine/ui/LayoutGroup.h"

#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

void Padding::Visit(FieldVisitor& v) {
  v.Field("Left", left);
  v.Field("Right", right);
  v.Field("Top", top);
  v.Field("Bottom", bottom);
}

void LayoutGroup::VisitBase(FieldVisitor& v) {
  v.Field("Padding", Pad);
  v.Field("ChildAlignment", ChildAlignment);
  if (v.Reading() && (static_cast<int>(ChildAlignment) < 0 || static_cast<int>(ChildAlignment) > 8))
    throw Error(v.Where() + ": child alignment must be 0..8");
}

RectTransform& LayoutGroup::GetRectTransform() const { return RectTransform::Ensure(GetGameObject()); }

void LayoutGroup::SetDirty() {
  if (auto* rt = dynamic_cast<RectTransform*>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rt);
}

// The list holds plain pointers and is refreshed only here, so overrides call this before they
// measure anything.
void LayoutGroup::CalculateLayoutInputHorizontal() {
  children_.clear();
  for (Transform* ch : GetTransform().Children())
    if (auto* rt = dynamic_cast<RectTransform*>(ch))
      if (layout_utility::TakesPart(*rt)) children_.push_back(rt);
}

void LayoutGroup::SetInput(float min, float preferred, float flexible, int axis) {
  total_[axis][0] = min;
  total_[axis][1] = preferred;
  total_[axis][2] = flexible;
}

// Column and row come from the remainder and quotient by 3: MiddleRight is 5, giving 1.0 on x and
// 0.5 on y.
float LayoutGroup::AlignmentOnAxis(int axis) const {
  const int a = static_cast<int>(ChildAlignment);
  return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float required) const {
  const float requiredSpace = required + (axis == 0 ? Pad.Horizontal() : Pad.Vertical());
  const float available = GetRectTransform().GetRect().Size()[axis];
  const float surplus = available - requiredSpace;
  // With 200 available, padding 10 and 20, and 100 required, the surplus is 70 and a centred block
  // starts at 45. A block that is too big makes the surplus negative, so centred or far alignment
  // starts it before the padding.
  return (axis == 0 ? Pad.left : Pad.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
  Vec2 amin = child.AnchorMin(), amax = child.AnchorMax();
  // Both anchors go to the left or top edge, so the size delta is the child's full size on this
  // axis.
  amin[axis] = amax[axis] = axis == 0 ? 0.0f : 1.0f;
  if (amin != child.AnchorMin() || amax != child.AnchorMax()) child.SetAnchors(amin, amax, false);
  Vec2 sd = child.SizeDelta();
  sd[axis] = size;
  if (sd != child.SizeDelta()) child.SetSizeDelta(sd);
  Vec2 ap = child.AnchoredPosition();
  // Positions count down from the top while y points up, hence the minus signs. Position 10, size
  // 40 and pivot 0.5 give 30 on x and -30 on y.
  ap[axis] = axis == 0 ? pos + size * child.Pivot()[axis] : -pos - size * (1.0f - child.Pivot()[axis]);
  if (ap != child.AnchoredPosition()) child.SetAnchoredPosition(ap);
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
  SetChildAlongAxis(child, axis, pos, child.SizeDelta()[axis]);
}

}  // namespace engine::ui
