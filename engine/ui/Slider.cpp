/*
 * Maps a value in a range to the anchors of a fill and a handle, and maps pointer and navigation
 * input back to a value. Changes after loading go through Set, which stores, redraws and notifies
 * only when the clamped result differs. The range may run backwards, min_ above max_, since
 * Clamped sorts the ends and NormalizedValue divides by the signed range.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"

STRIDEON_COMPONENT(engine::ui::Slider, "Slider");

namespace engine::ui {

void Slider::Visit(FieldVisitor& v) {
  VisitSelectable(v);
  v.Field("MinValue", min_);
  v.Field("MaxValue", max_);
  v.Field("WholeNumbers", whole_);
  v.Field("Value", value_);
  v.Field("Direction", Direction);
  v.Field("FillRect", FillRect);
  v.Field("HandleRect", HandleRect);
  OnValueChanged.Visit(v, "OnValueChanged");
  // Clamped needs a finite range, so that is checked before the value is fitted to it.
  if (v.Reading()) {
    if (!std::isfinite(min_) || !std::isfinite(max_)) throw Error(v.Where() + ": the range must be finite");
    if (static_cast<int>(Direction) < 0 || static_cast<int>(Direction) > 3) throw Error(v.Where() + ": direction must be 0..3");
    value_ = Clamped(value_);
  }
}

float Slider::Clamped(float v) const {
  if (!std::isfinite(v)) v = min_;
  const float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  if (whole_) v = std::round(v);
  // Rounding can leave the range: in 0..2.6 the value 2.6 rounds to 3 and is brought back to 2.6.
  return std::clamp(v, lo, hi);
}

void Slider::Set(float v, bool notify) {
  const float c = Clamped(v);
  if (c == value_) return;
  value_ = c;
  UpdateVisuals();
  if (notify) OnValueChanged.Invoke(value_);
}

void Slider::SetRange(float min, float max) {
  if (!std::isfinite(min) || !std::isfinite(max)) return;
  min_ = min;
  max_ = max;
  Set(value_, true);
  // Set redraws only for a changed value, but the same value can sit elsewhere in the new range: 5
  // is 0.5 of 0..10 and 0.25 of 0..20.
  UpdateVisuals();
}

void Slider::SetWholeNumbers(bool on) {
  whole_ = on;
  Set(value_, true);
}

float Slider::NormalizedValue() const {
  // An empty range would divide zero by zero.
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
  if (!std::isfinite(n)) return;
  SetValue(min_ + (max_ - min_) * std::clamp(n, 0.0f, 1.0f));
}

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const int a = Axis();
  const float n = NormalizedValue();
  if (RectTransform* fill = FillRect.Get()) {
    Vec2 mn(0), mx(1);
    // At n = 0.3 the fill spans 0..0.3, or 0.7..1 when reversed.
    if (Reversed()) mn[a] = 1 - n;
    else mx[a] = n;
    if (fill->AnchorMin() != mn || fill->AnchorMax() != mx) fill->SetAnchors(mn, mx, false);
  }
  if (RectTransform* handle = HandleRect.Get()) {
    Vec2 mn(0), mx(1);
    mn[a] = mx[a] = Reversed() ? 1 - n : n;
    if (handle->AnchorMin() != mn || handle->AnchorMax() != mx) handle->SetAnchors(mn, mx, false);
  }
}

void Slider::FromPointer(const PointerEventData& e) {
  RectTransform* area = nullptr;
  // The handle's parent is preferred, then the fill's, then this object: anchors are fractions of
  // the parent, so the pointer has to be measured there to match.
  if (HandleRect && HandleRect->Parent()) area = dynamic_cast<RectTransform*>(HandleRect->Parent());
  if (!area && FillRect && FillRect->Parent()) area = dynamic_cast<RectTransform*>(FillRect->Parent());
  if (!area) area = dynamic_cast<RectTransform*>(&GetTransform());
  if (!area) return;
  Vec2 local;
  if (!screen_math::ScreenPointToLocalPointInRectangle(*area, e.position, e.pressEventCamera, local)) return;
  const auto r = area->GetRect();
  const int a = Axis();
  if (r.Size()[a] <= 0) return;
  float n = (local[a] - r.Min()[a]) / r.Size()[a];
  if (Reversed()) n = 1 - n;
  SetNormalizedValue(n);
}

void Slider::OnPointerDown(PointerEventData& e) {
  Selectable::OnPointerDown(e);
  if (IsInteractable()) FromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
  if (IsInteractable()) FromPointer(e);
}

void Slider::OnMove(AxisEventData& e) {
  if (!IsInteractable()) {
    Selectable::OnMove(e);
    return;
  }
  const bool along = Axis() == 0 ? (e.moveDir == MoveDirection::Left || e.moveDir == MoveDirection::Right)
                                 : (e.moveDir == MoveDirection::Up || e.moveDir == MoveDirection::Down);
  if (!along) {
    Selectable::OnMove(e);
    return;
  }
  const bool up = e.moveDir == MoveDirection::Right || e.moveDir == MoveDirection::Up;
  // Without whole numbers a step is a tenth of the range, 0.5 for 0..5.
  const float step = whole_ ? 1.0f : (max_ - min_) * 0.1f;
  SetValue(value_ + ((up != Reversed()) ? step : -step));
  // Used even when the value was already at its end, so focus does not leave the slider.
  e.used = true;
}

// Lets events call SetValue by name with a float or an int; other arguments do nothing. The cast
// is unchecked and relies on the name "Slider" being used only with sliders.
static struct SliderMethods {
  SliderMethods() {
    UiMethods::Register("Slider", "SetValue", [](Component& c, const EventArg& a) {
      if (auto* f = std::get_if<float>(&a)) static_cast<Slider&>(c).SetValue(*f);
      else if (auto* i = std::get_if<int>(&a)) static_cast<Slider&>(c).SetValue(float(*i));
    });
  }
} gSliderMethods;

}  // namespace engine::ui
