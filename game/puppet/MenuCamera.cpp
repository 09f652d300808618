/*
 * Eases the camera after its target while enabled: each clock update passes the frame time to
 * Follow, which closes part of the gap to Goal.
 */
#include "game/puppet/MenuCamera.h"

#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::MenuCamera, "MenuCamera");

namespace Varnholt::Strideon::Gameplay {

void MenuCamera::Visit(engine::FieldVisitor& v) {
  v.Field("Target", Target);
  v.Field("Offset", Offset);
  v.Field("Zoom", Zoom);
}

void MenuCamera::OnEnable() { Systems::Clock::OnUpdate.Add(this, &MenuCamera::ClockUpdate); }
void MenuCamera::OnDisable() { Systems::Clock::OnUpdate.Remove(this, &MenuCamera::ClockUpdate); }

void MenuCamera::ClockUpdate() { Follow(engine::Time::DeltaTime()); }

// Needs Target set, which Follow checks first. Target at the origin, view along +z, Zoom 6 and
// Offset (1.5, 0, 0) give (1.5, 0, -6).
engine::Vec3 MenuCamera::Goal() const {
  const engine::Transform& self = GetTransform();
  return Target->Position() - self.Forward() * Zoom + Offset;
}

void MenuCamera::Follow(float frameTime) {
  if (!Target) return;
  engine::Transform& self = GetTransform();
  // A 0.02 s frame closes 2% of the gap; the upper clamp makes frames over 1 s land on the goal
  // instead of overshooting.
  const float t = engine::math::Clamp(frameTime, 0.0f, 1.0f);
  const engine::Vec3 p = self.Position();
  self.SetPosition(p + (Goal() - p) * t);
}

}  // namespace Varnholt::Strideon::Gameplay
