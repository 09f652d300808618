#pragma once
// Props of a task template that act on the puppet when one of its body parts begins to
// touch them; other bodies have no effect.
//  - DisqualificationTrigger: an unsevered part fails the puppet (it collapses; the torso
//    on the ground then ends the attempt).
//  - CollisionMomentumTransfer: once in its life, pushes every part of the puppet away from
//    where the prop stood when enabled, Magnitude m/s^2 for one step, at the prop.
//  - AgentAdjustmentForceSwitchOnCollision: sets the puppet's adjustment-force magnitude.
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Physics {
class BodyPart;

// The body part of a contact's other side: on the collider's object or on its body's.
BodyPart* BodyPartOf(const engine::Collision& c);
BodyPart* BodyPartOf(engine::Collider& other);
}  // namespace Varnholt::Strideon::Physics

namespace Varnholt::Strideon::Resources::Scripts {

class DisqualificationTrigger : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("DisqualificationTrigger")
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Touch(Physics::BodyPart* part);
};

}  // namespace Varnholt::Strideon::Resources::Scripts

namespace Varnholt::Strideon::Physics {

class CollisionMomentumTransfer : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("CollisionMomentumTransfer")
  float Magnitude = 0.5f;

  bool Transferred() const { return transferred_; }

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnCollisionEnter(const engine::Collision& c) override;

 private:
  engine::Vec3 startPosition_{0.0f};
  bool transferred_ = false;
};

}  // namespace Varnholt::Strideon::Physics

namespace Varnholt::Strideon::Snippets {

class AgentAdjustmentForceSwitchOnCollision : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("AgentAdjustmentForceSwitchOnCollision")
  float AdjustmentForceMagnitude = 1.0f;

  void Visit(engine::FieldVisitor& v) override;
  void OnCollisionEnter(const engine::Collision& c) override;
  void OnTriggerEnter(engine::Collider& other) override;

 private:
  void Touch(Physics::BodyPart* part);
};

}  // namespace Varnholt::Strideon::Snippets
