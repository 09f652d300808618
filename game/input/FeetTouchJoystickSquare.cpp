/*
 * Turns a finger's place in one rectangle into a foot's direction and lift, and can also show
 * input that comes from elsewhere. Fingers reach it through SetFromScreenPoint, which skips an
 * unmoved point and otherwise ends in Drag, where listeners are told. ForceOutput moves the handle
 * without raising the event.
 */
#include "game/input/FeetTouchJoystickSquare.h"

#include <algorithm>

#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::FeetTouchJoystickSquare, "FeetTouchJoystickSquare");

namespace Varnholt::Strideon::Gameplay::Controls {

namespace {
// Compared with squared lengths, so no square root is needed.
constexpr float kSamePoint = 9.9999994e-11f;
}  // namespace

void FeetTouchJoystickSquare::Visit(engine::FieldVisitor& v) {
  VisitJoystick(v);
  v.Field("SensitiveArea", SensitiveArea);
  v.Field("JoystickArea", JoystickArea);
}

void FeetTouchJoystickSquare::PlaceHandle(engine::Vec2 n) {
  auto* area = JoystickArea.Get();
  auto* handle = Handle.Get();
  if (!area || !handle) return;
  const engine::ui::Rect r = area->GetRect();
  handle->SetPosition(area->TransformPoint({r.x + n.x * r.width, r.y + n.y * r.height, 0}));
}

void FeetTouchJoystickSquare::SetFromScreenPoint(engine::Vec2 p) {
  if (lastScreenPoint) {
    const engine::Vec2 d = p - *lastScreenPoint;
    if (glm::dot(d, d) < kSamePoint) return;
  }
  auto* area = JoystickArea.Get();
  if (!area) WarnOnce(3, "no JoystickArea");
  engine::Vec2 local(0.0f);
  if (!area || !engine::ui::screen_math::ScreenPointToLocalPointInRectangle(*area, p, nullptr, local))
    local = engine::Vec2(0.0f);
  const engine::ui::Rect r = area ? area->GetRect() : engine::ui::Rect{};
  const engine::Vec2 n = Normalised(local, r);
  Output = n;
  PlaceHandle(n);
  lastScreenPoint = p;
  // The handle needs both axes in 0..1, while listeners get x in -1..1: a finger three quarters
  // across has n.x = 0.75 and sends 0.5. This replaces the Output set above.
  Drag({2 * n.x - 1, n.y});
}

void FeetTouchJoystickSquare::Drag(engine::Vec2 output) {
  Output = output;
  OnDrag.RaiseUnguarded(Output);
}

// Raises no OnDrag, so listeners learn of the release through OnEnd.
void FeetTouchJoystickSquare::OnRelease() {
  Output = engine::Vec2(0.0f);
  lastScreenPoint.reset();
  if (auto* area = JoystickArea.Get())
    if (auto* handle = Handle.Get()) handle->SetPosition(area->TransformPoint({0, -50, 0}));
}

void FeetTouchJoystickSquare::ForceOutput(engine::Vec3 v) {
  // Here x stays in 0..1, unlike after a drag: v.x = 0.5 is stored as 0.75. Output keeps the
  // unclamped values; the clamp below applies to the handle.
  Output = engine::Vec2((v.x + 1) * 0.5f, v.z);
  const engine::Vec2 n(std::clamp(Output.x, 0.0f, 1.0f), std::clamp(Output.y, 0.0f, 1.0f));
  PlaceHandle(n);
  SetHandleColor(glm::dot(v, v) < kSamePoint ? NormalColor : HighlightedColor);
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
