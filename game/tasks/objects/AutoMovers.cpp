/*
 * Advances an object by a fixed rate times the step, from a handler subscribed while the component
 * is enabled. Each step starts from the present pose, so motion from elsewhere is added to, not
 * overwritten. The choice of space decides how the increment is combined with the present
 * rotation.
 */
#include "game/tasks/objects/AutoMovers.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::AutoMove, "AutoMove");
STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::AutoRotate, "AutoRotate");

namespace Varnholt::Strideon::Snippets {

void AutoMove::Visit(engine::FieldVisitor& v) {
  v.Field("Axis", Axis);
  v.Field("Space", Space);
  v.Field("Rigidbody", Rigidbody);
}

void AutoMove::OnEnable() { Systems::Clock::OnPrePhysics.Add(this, &AutoMove::PrePhysicsStep); }
void AutoMove::OnDisable() { Systems::Clock::OnPrePhysics.Remove(this, &AutoMove::PrePhysicsStep); }

void AutoMove::PrePhysicsStep(float dt) {
  engine::Transform& t = GetTransform();
  engine::Vec3 d = Axis * dt;
  // Both branches below add to a world position, so an own-axis step is first turned into world
  // axes: an object turned 90 degrees about y with Axis (0, 0, 2) moves along world x.
  if (Space == Space::Self) d = t.Rotation() * d;
  if (engine::Rigidbody* body = Rigidbody.Get())
    body->MovePosition(body->Position() + d);
  else
    t.SetPosition(t.Position() + d);
}

void AutoRotate::Visit(engine::FieldVisitor& v) {
  v.Field("Axis", Axis);
  v.Field("Space", Space);
  v.Field("Rigidbody", Rigidbody);
}

void AutoRotate::OnEnable() { Systems::Clock::OnPrePhysics.Add(this, &AutoRotate::PrePhysicsStep); }
void AutoRotate::OnDisable() { Systems::Clock::OnPrePhysics.Remove(this, &AutoRotate::PrePhysicsStep); }

void AutoRotate::PrePhysicsStep(float dt) {
  engine::Transform& t = GetTransform();
  // A rate of 90 degrees per second at a step of 0.02 s gives 1.8 degrees.
  const engine::Quat q = engine::math::FromEuler(Axis * dt);
  if (engine::Rigidbody* body = Rigidbody.Get()) {
    if (Space == Space::Self) {
      body->MoveRotation(t.LocalRotation() * q);
    } else {
      const engine::Quat r = t.Rotation();
      // The leading r cancels its inverse and leaves q * r, the same world-axis turn as in the
      // last branch.
      body->MoveRotation(r * (glm::inverse(r) * q * r));
    }
  } else if (Space == Space::Self) {
    t.SetLocalRotation(t.LocalRotation() * q);
  } else {
    t.SetRotation(q * t.Rotation());
  }
}

}  // namespace Varnholt::Strideon::Snippets
