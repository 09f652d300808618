/*
 * Maps the held finger's place in the joystick's rectangle to a direction within the unit circle.
 * Awake subscribes the tracking step to the input system's update and OnDestroy removes it, so the
 * subscription does not depend on the component being enabled.
 */
#include "game/input/FeetTouchJoystickCircular.h"

#include "engine/input/InputSystem.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::FeetTouchJoystickCircular, "FeetTouchJoystickCircular");

namespace Varnholt::Strideon::Gameplay::Controls {

void FeetTouchJoystickCircular::Awake() {
  engine::InputSystem::Get().onAfterUpdate.Add(this, &FeetTouchJoystickCircular::OnAfterInputUpdate);
}

void FeetTouchJoystickCircular::OnDestroy() {
  engine::InputSystem::Get().onAfterUpdate.Remove(this, &FeetTouchJoystickCircular::OnAfterInputUpdate);
}

void FeetTouchJoystickCircular::SetFromScreenPoint(engine::Vec2 p) {
  engine::ui::RectTransform* own = OwnRect();
  if (!own) return;
  engine::Vec2 local(0.0f);
  if (!engine::ui::screen_math::ScreenPointToLocalPointInRectangle(*own, p, nullptr, local)) local = engine::Vec2(0.0f);
  const engine::ui::Rect r = own->GetRect();
  engine::Vec2 v = 2.0f * Normalised(local, r) - 1.0f;
  // The corner (1, 1) has length 1.414 and becomes about (0.707, 0.707). The test also keeps a
  // zero vector from being divided by its length.
  if (glm::dot(v, v) > 1.0f) v /= glm::length(v);
  Output = engine::Vec3(v.x, v.y, 0.0f);
  if (auto* handle = Handle.Get())
    handle->SetPosition(own->TransformPoint({r.x + (v.x + 1) / 2 * r.width, r.y + (v.y + 1) / 2 * r.height, 0}));
  OnDrag.RaiseUnguarded(Output);
}

void FeetTouchJoystickCircular::OnRelease() {
  // z = 1 marks the released state; OnBeginTouch sets it back to 0 for the next finger.
  Output = engine::Vec3(0.0f, 0.0f, 1.0f);
  if (auto* handle = Handle.Get()) handle->SetPosition(GetTransform().Position());
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
