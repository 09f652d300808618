/*
 * Turns a finger's screen point into a sideways and a lift value by aiming a guide arm at it. The
 * arm is turned and clamped first, then the finger's distance is measured along it, and the handle
 * is placed from the resulting lift. The base class decides when a finger is held or released.
 */
#include "game/input/FeetTouchJoystickArc.h"

#include <algorithm>
#include <cmath>

#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::FeetTouchJoystickArc, "FeetTouchJoystickArc");

namespace Varnholt::Strideon::Gameplay::Controls {

namespace {
constexpr float kRest = 200.0f;   // the handle's distance from the pivot without lift
constexpr float kTravel = 120.0f;  // down to 80 units at full lift
constexpr float kLimit = 50.0f;
}  // namespace

void FeetTouchJoystickArc::Visit(engine::FieldVisitor& v) {
  VisitJoystick(v);
  v.Field("Guide", Guide);
}

float FeetTouchJoystickArc::ClampAngle(float angle, float min, float max) {
  // For -50..50 half is 50 and mid is 0. An angle of 300 gives d = -300, wrapped to t = 60, so the
  // excess of 10 is added: 310. For 70, t is -70 and the excess of 20 is taken off: 50.
  const float half = std::fabs(std::fmod(min - max + 180.0f, 360.0f) - 180.0f) / 2.0f;
  const float mid = min + half;
  const float d = mid - angle;
  float t = std::clamp(d - std::floor(d / 360.0f) * 360.0f, 0.0f, 360.0f);
  if (t > 180.0f) t -= 360.0f;
  const float excess = std::fabs(t) - half;
  if (!(excess > 0.0f)) return angle;
  return angle + (t > 0 ? 1.0f : t < 0 ? -1.0f : 0.0f) * excess;
}

void FeetTouchJoystickArc::SetFromScreenPoint(engine::Vec2 p) {
  engine::ui::RectTransform* own = OwnRect();
  engine::Transform* guide = Guide.Get();
  engine::ui::RectTransform* handle = Handle.Get();
  if (!guide) WarnOnce(3, "no Guide");
  if (!own || !guide) return;
  engine::Vec3 w(0.0f);
  if (!engine::ui::screen_math::ScreenPointToWorldPointInRectangle(*own, p, nullptr, w)) w = engine::Vec3(0.0f);
  guide->LookAt(w, own->Forward());
  engine::Vec3 e = guide->LocalEulerAngles();
  e.y = ClampAngle(e.y, -kLimit, kLimit);
  guide->SetLocalEulerAngles(e);
  // ClampAngle keeps the turn count, so 310 has to become -50 before it is mapped to x.
  const float yaw = e.y < 180.0f ? e.y : e.y - 360.0f;
  Output.x = 2 * std::clamp((yaw - kLimit) / (-2 * kLimit), 0.0f, 1.0f) - 1;
  // The finger's distance along the turned arm.
  const float along = guide->InverseTransformPoint(w).z;
  // At 140 units along the arm the lift is (140 - 200) / -120 = 0.5, which puts the handle back at
  // 140.
  Output.y = std::clamp((along - kRest) / -kTravel, 0.0f, 1.0f);
  if (handle) handle->SetPosition(guide->TransformPoint({0, 0, kRest - kTravel * Output.y}));
  OnDrag.RaiseUnguarded(Output);
}

void FeetTouchJoystickArc::OnRelease() {
  Output = engine::Vec2(0.0f);
  if (engine::Transform* guide = Guide.Get()) {
    // The arm is straightened first because the handle's place is computed through its transform.
    guide->SetLocalEulerAngles(engine::Vec3(0.0f));
    if (auto* handle = Handle.Get()) handle->SetPosition(guide->TransformPoint({0, 0, kRest}));
  }
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
