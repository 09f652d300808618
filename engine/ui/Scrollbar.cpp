/*
 * Keeps a value and a handle size, both 0..1, and shows them as the handle's anchors. Presses,
 * drags and moves along the bar become values for Set, which clamps, snaps to steps, redraws and
 * notifies. A press stores grabOffset_, the pointer's distance from the handle's start, which the
 * drags that follow subtract.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

STRIDEON_COMPONENT(engine::ui::Scrollbar, "Scrollbar");

namespace engine::ui {

void Scrollbar::Visit(FieldVisitor& v) {
  VisitSelectable(v);
  v.Field("Value", value_);
  v.Field("Size", size_);
  v.Field("NumberOfSteps", NumberOfSteps);
  v.Field("Direction", Direction);
  v.Field("HandleRect", HandleRect);
  OnValueChanged.Visit(v, "OnValueChanged");
  // Loaded numbers are repaired rather than refused; only a bad direction throws. The handle is
  // placed later, by OnEnable.
  if (v.Reading()) {
    if (static_cast<int>(Direction) < 0 || static_cast<int>(Direction) > 3) throw Error(v.Where() + ": direction must be 0..3");
    value_ = std::isfinite(value_) ? std::clamp(value_, 0.0f, 1.0f) : 0.0f;
    size_ = std::isfinite(size_) ? std::clamp(size_, 0.0f, 1.0f) : 0.2f;
  }
}

void Scrollbar::Set(float v, bool notify) {
  if (!std::isfinite(v)) return;
  v = std::clamp(v, 0.0f, 1.0f);
  // With 5 steps, 0.3 becomes round(1.2) / 4 = 0.25.
  if (NumberOfSteps > 1) v = std::round(v * (NumberOfSteps - 1)) / (NumberOfSteps - 1);
  if (v == value_) return;
  value_ = v;
  UpdateVisuals();
  if (notify) OnValueChanged.Invoke(value_);
}

void Scrollbar::SetSize(float s) {
  s = std::isfinite(s) ? std::clamp(s, 0.0f, 1.0f) : size_;
  if (s == size_) return;
  size_ = s;
  UpdateVisuals();
}

void Scrollbar::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Scrollbar::UpdateVisuals() {
  RectTransform* handle = HandleRect.Get();
  if (!handle) return;
  const int a = Axis();
  Vec2 mn(0), mx(1);
  // The handle's start travels only over the 1 - size_ left free. Value 0.25 with size 0.2 gives
  // 0.2..0.4, or 0.6..0.8 when reversed.
  const float start = value_ * (1 - size_);
  if (Reversed()) {
    mn[a] = 1 - start - size_;
    mx[a] = 1 - start;
  } else {
    mn[a] = start;
    mx[a] = start + size_;
  }
  if (handle->AnchorMin() != mn || handle->AnchorMax() != mx) handle->SetAnchors(mn, mx, false);
}

bool Scrollbar::LocalOnBar(const PointerEventData& e, float& n) const {
  // Anchors are fractions of the handle's parent, so the pointer is measured in that same
  // rectangle. n may fall outside 0..1; Set clamps the value made from it.
  auto* area = HandleRect && HandleRect->Parent() ? dynamic_cast<RectTransform*>(HandleRect->Parent())
                                                   : dynamic_cast<RectTransform*>(&GetTransform());
  if (!area) return false;
  Vec2 local;
  if (!screen_math::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera, local)) return false;
  const auto r = area->GetRect();
  const int a = Axis();
  if (r.Size()[a] <= 0) return false;
  n = (local[a] - r.Min()[a]) / r.Size()[a];
  if (Reversed()) n = 1 - n;
  return true;
}

void Scrollbar::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  float n;
  if (!IsInteractable() || !LocalOnBar(e, n)) return;
  const float start = value_ * (1 - size_);
  if (n >= start && n <= start + size_) {
    grabOffset_ = n - start;  // held by the handle: it keeps its place under the pointer
  } else {
    grabOffset_ = size_ * 0.5f;  // beside it: jump there
    // Centres the handle on the pointer: n 0.7 with size 0.2 gives 0.6 / 0.8 = 0.75. A handle that
    // fills the bar has no room to move, and the division would be by zero.
    if (size_ < 1) SetValue((n - grabOffset_) / (1 - size_));
  }
}

void Scrollbar::OnBeginDrag(PointerEventData&) {}

void Scrollbar::OnDrag(PointerEventData& e) {
  float n;
  if (!IsInteractable() || !LocalOnBar(e, n) || size_ >= 1) return;
  SetValue((n - grabOffset_) / (1 - size_));
}

void Scrollbar::OnMove(AxisEventData& e) {
  const bool along = Axis() == 0 ? (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)
                                 : (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down);
  if (!IsInteractable() || !along) {
    Selectable::OnMove(e);
    return;
  }
  const bool up = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
  const float step = NumberOfSteps > 1 ? 1.0f / (NumberOfSteps - 1) : 0.1f;
  // On a reversed bar Right or Up lowers the value. The event is used even at an end, so focus
  // stays here.
  SetValue(value_ + ((up != Reversed()) ? step : -step));
  e.used = true;
}

}  // namespace engine::ui
