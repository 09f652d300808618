#pragma once
// Makes bodies on a turning platform turn with it. The platform's turn per physics step
// (AngularVelocity, Euler degrees per step about its own axes) is given, or measured after
// every step when EstimateAngularVelocity is set (0 at the first measurement; a small turn
// backwards reads near 360, the same turn). At each contact report with another rigid body,
// the platform's surface velocity at a point c is s / h, s = c minus where that point of the
// platform stood one turn earlier, h the fixed step.
//
// The push is bounded: each report brings the body's velocity at its contact points toward
// the surface velocity, along it, shared among the points and never past it. A body at rest
// on one point gets the whole surface velocity at once; more points, or reports step after
// step, do not multiply it. One log line per contact pair as it begins.
// Another party without a rigid body: nothing happens.
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Snippets {

class ArtificialFriction : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ArtificialFriction")
  bool EstimateAngularVelocity = false;
  engine::Vec3 AngularVelocity{0.0f};

  void PostPhysicsStep(float dt);
  // The platform's surface displacement over one turn at the world point `c`.
  engine::Vec3 SurfaceDisplacement(engine::Vec3 c) const;
  void ApplyFriction(const engine::Collision& collision, bool begins);

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void OnCollisionEnter(const engine::Collision& c) override { ApplyFriction(c, true); }
  void OnCollisionStay(const engine::Collision& c) override { ApplyFriction(c, false); }

 private:
  engine::Quat previousRotation_{0.0f, 0.0f, 0.0f, 0.0f};
  bool subscribed_ = false;
};

}  // namespace Varnholt::Strideon::Snippets
