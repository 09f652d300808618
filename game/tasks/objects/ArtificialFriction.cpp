/*
 * Drags touching bodies along with a turning platform by changing their velocity at the contact
 * points. The turn per step is either a set value or the difference between the rotations after
 * two successive physics steps. Collision callbacks turn it into a surface displacement at each
 * contact, divide that by the fixed step and give the body part of the speed it lacks.
 */
#include "game/tasks/objects/ArtificialFriction.h"

#include <cstdio>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::ArtificialFriction, "ArtificialFriction");

namespace Varnholt::Strideon::Snippets {

void ArtificialFriction::Visit(engine::FieldVisitor& v) {
  v.Field("EstimateAngularVelocity", EstimateAngularVelocity);
  v.Field("AngularVelocity", AngularVelocity);
}

// The flag is read once here, so setting it later subscribes nothing until the next enabling.
// subscribed_ lets OnDisable remove the handler even if the flag was cleared meanwhile.
void ArtificialFriction::OnEnable() {
  if (!EstimateAngularVelocity) return;
  Systems::Clock::OnPostPhysics.Add(this, &ArtificialFriction::PostPhysicsStep);
  subscribed_ = true;
}

void ArtificialFriction::OnDisable() {
  if (!subscribed_) return;
  Systems::Clock::OnPostPhysics.Remove(this, &ArtificialFriction::PostPhysicsStep);
  subscribed_ = false;
}

void ArtificialFriction::PostPhysicsStep(float) {
  if (!EstimateAngularVelocity) return;
  const engine::Quat r = GetTransform().Rotation();
  const engine::Quat& p = previousRotation_;
  // All zeros is the starting value and means no rotation has been measured yet. It is not a
  // rotation, and inverting it would divide by zero.
  if (p.x == 0.0f && p.y == 0.0f && p.z == 0.0f && p.w == 0.0f)
    AngularVelocity = engine::Vec3(0.0f);
  else
    AngularVelocity = engine::math::ToEuler(glm::inverse(p) * r);
  // p refers to this member, so it may be overwritten only after the difference is taken.
  previousRotation_ = r;
}

// Turns the point back by one step about the platform's own axes and keeps the present position,
// so travel adds nothing. For an unrotated, unscaled platform at the origin turning 90 degrees
// about y, the point (1, 0, 0) came from (0, 0, 1), so the result is (1, 0, -1).
engine::Vec3 ArtificialFriction::SurfaceDisplacement(engine::Vec3 c) const {
  const engine::Transform& t = GetTransform();
  const engine::Vec3 local = t.InverseTransformPoint(c);
  const engine::Quat before = t.Rotation() * engine::math::FromEuler(-AngularVelocity);
  const engine::Vec3 b = t.Position() + before * (t.LossyScale() * local);
  return c - b;
}

void ArtificialFriction::ApplyFriction(const engine::Collision& collision, bool begins) {
  engine::Rigidbody* body = collision.rigidbody.Get();
  if (!body || collision.contacts.empty()) return;
  const float h = engine::Time::FixedDeltaTime();
  if (!(h > 0.0f)) return;
  const float share = 1.0f / static_cast<float>(collision.contacts.size());
  if (begins) {
    const engine::Vec3 s = SurfaceDisplacement(collision.contacts.front().point);
    char line[96];
    std::snprintf(line, sizeof line, "(%.2f, %.2f, %.2f)", static_cast<double>(s.x), static_cast<double>(s.y),
                  static_cast<double>(s.z));
    engine::Log::Info(line);
  }
  // Every point's lack is read before any change is given, so the order of the points
  // does not matter.
  struct Push {
    engine::Vec3 point, change;
  };
  Push pushes[16];
  int count = 0;
  for (const engine::ContactPoint& cp : collision.contacts) {
    if (count == 16) break;
    const engine::Vec3 u = SurfaceDisplacement(cp.point) / h;
    const float speed = glm::length(u);
    // A surface point that stands still has no direction, and dividing by its speed would give
    // NaN.
    if (!(speed > 0.0f)) continue;
    const engine::Vec3 dir = u / speed;
    // The part of the surface speed the body's point still lacks, along the surface motion.
    const float lack = speed - glm::dot(body->GetPointVelocity(cp.point), dir);
    // With a surface speed of 3, a body point moving at 1 along it and four contacts, the lack is
    // 2 and this push is 0.5. A body that is already faster is not slowed.
    if (lack > 0.0f) pushes[count++] = {cp.point, dir * (lack * share)};
  }
  for (int i = 0; i < count; ++i)
    body->AddForceAtPosition(pushes[i].change, pushes[i].point, engine::ForceMode::VelocityChange);
}

}  // namespace Varnholt::Strideon::Snippets
