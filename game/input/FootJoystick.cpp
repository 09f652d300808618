/*
 * Follows one finger by touch id and tells the derived joystick when to compute an output or
 * return to rest. Track is the entry point: it keeps the held finger if it can, else looks for a
 * new one, else lets go. touchActive and trackedTouchId carry the state from one step to the next.
 */
#include "game/input/FootJoystick.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::Gameplay::Controls {

namespace sm = engine::ui::screen_math;

void FootJoystick::VisitJoystick(engine::FieldVisitor& v) {
  v.Field("Handle", Handle);
  v.Field("HandleGraphic", HandleGraphic);
  v.Field("NormalColor", NormalColor);
  v.Field("HighlightedColor", HighlightedColor);
  v.Field("OtherJoystick", OtherJoystick);
}

void FootJoystick::WarnOnce(int which, const std::string& what) const {
  // One bit is kept per warning number, so 3 uses the mask 8. Numbers 0 to 2 are taken here and
  // derived joysticks use 3; two warnings sharing a number would silence each other.
  if (warned_ & (1u << which)) return;
  warned_ |= 1u << which;
  engine::Log::Warning("joystick '" + GetGameObject().Name() + "': " + what);
}

engine::ui::RectTransform* FootJoystick::OwnRect() const {
  auto* rect = dynamic_cast<engine::ui::RectTransform*>(&GetTransform());
  if (!rect) WarnOnce(2, "its object has no rectangle");
  return rect;
}

void FootJoystick::SetHandleColor(const engine::Vec4& c) {
  if (auto* g = HandleGraphic.Get()) g->SetColor(c);
}

engine::Vec2 FootJoystick::Normalised(engine::Vec2 local, const engine::ui::Rect& r) {
  auto f = [](float v, float min, float size) { return size > 0 ? std::clamp((v - min) / size, 0.0f, 1.0f) : 0.0f; };
  return {f(local.x, r.x, r.width), f(local.y, r.y, r.height)};
}

void FootJoystick::BeginTouch() {
  touchActive = true;
  OnBeginTouch();
  SetHandleColor(HighlightedColor);
  OnBegin.RaiseUnguarded();
}

void FootJoystick::EndTouch() {
  // Track calls this on steps with no finger too, so without the test OnEnd would be raised again
  // and again. The flag is cleared before OnEnd, which makes a nested call from a listener do
  // nothing.
  if (!touchActive) return;
  touchActive = false;
  trackedTouchId = -1;
  OnRelease();
  SetHandleColor(NormalColor);
  OnEnd.RaiseUnguarded();
}

void FootJoystick::Track() {
  engine::Touchscreen* screen = engine::InputSystem::Get().CurrentTouchscreen();
  if (!screen) {
    EndTouch();
    return;
  }
  const std::vector<engine::TouchSlot> touches = screen->Touches();
  bool any = false;
  for (const auto& t : touches) any = any || t.InProgress();
  if (!any) {
    EndTouch();
    return;
  }
  const engine::ui::RectTransform* other = OtherJoystick.Get();
  if (!other) WarnOnce(0, "no OtherJoystick; a finger sliding off it is not let go");
  auto onOther = [&](engine::Vec2 p) { return other && sm::RectangleContainsScreenPoint(*other, p, nullptr); };

  // The held finger.
  if (touchActive) {
    for (const auto& t : touches) {
      if (t.touchId != trackedTouchId) continue;
      if (t.InProgress() && !onOther(t.position)) {
        SetFromScreenPoint(t.position);
        return;
      }
      // The tracked touch has ended or lies on the other joystick, so the search goes on below for
      // a finger to take.
      break;
    }
  }
  // A finger to pick up.
  const engine::ui::RectTransform* area = PickArea();
  if (!area) WarnOnce(1, "no area to pick a finger up in");
  for (const auto& t : touches) {
    if (!t.InProgress() || !area || !sm::RectangleContainsScreenPoint(*area, t.position, nullptr)) continue;
    // The id is stored before BeginTouch so that OnBegin listeners can already read it, and the
    // first output follows OnBegin.
    trackedTouchId = t.touchId;
    BeginTouch();
    SetFromScreenPoint(t.position);
    return;
  }
  EndTouch();
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
