/*
 * Finds out which puppet part a prop has touched and acts on that part's owner: failing it,
 * pushing its bodies once, or changing its adjustment force. Two of the props share one path:
 * solid contacts and trigger overlaps are both resolved by BodyPartOf, then handed to Touch, which
 * reaches the locomotion through LocomotionOf. The momentum prop reacts to solid contacts alone
 * and keeps its own start position and a used-up flag.
 */
#include "game/tasks/ContactProps.h"

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::DisqualificationTrigger, "DisqualificationTrigger");
STRIDEON_COMPONENT(Varnholt::Strideon::Physics::CollisionMomentumTransfer, "CollisionMomentumTransfer");
STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::AgentAdjustmentForceSwitchOnCollision,
                   "AgentAdjustmentForceSwitchOnCollision");

namespace Varnholt::Strideon::Physics {

BodyPart* BodyPartOf(engine::Collider& other) {
  // The collider may sit on a different object from the part, so its own object is tried first and
  // the body it is attached to second.
  if (auto* p = other.GetGameObject().GetComponent<BodyPart>()) return p;
  if (engine::Rigidbody* rb = other.AttachedRigidbody()) return rb->GetGameObject().GetComponent<BodyPart>();
  return nullptr;
}

BodyPart* BodyPartOf(const engine::Collision& c) {
  if (engine::Collider* other = c.collider.Get()) return BodyPartOf(*other);
  if (engine::Rigidbody* rb = c.rigidbody.Get()) return rb->GetGameObject().GetComponent<BodyPart>();
  return nullptr;
}

namespace {
Gameplay::GameAgentLocomotion* LocomotionOf(BodyPart* part) {
  Gameplay::Character* owner = part ? part->Owner.Get() : nullptr;
  return owner ? owner->Locomotion.Get() : nullptr;
}
}  // namespace

void CollisionMomentumTransfer::Visit(engine::FieldVisitor& v) { v.Field("Magnitude", Magnitude); }

// Runs at each enabling, so the start point is taken anew, but transferred_ is not cleared and a
// spent prop stays spent.
void CollisionMomentumTransfer::OnEnable() { startPosition_ = GetTransform().Position(); }

void CollisionMomentumTransfer::OnCollisionEnter(const engine::Collision& c) {
  if (transferred_) return;
  engine::Rigidbody* rb = c.rigidbody.Get();
  if (!rb) return;
  BodyPart* part = rb->GetGameObject().GetComponent<BodyPart>();
  if (!part) return;
  // With the start at the origin and the touched body at (0, 0, 2), the direction is (0, 0, 1),
  // and the default Magnitude gives each part 0.5 along z. A body within 0.00001 of the start
  // gives a zero direction, which avoids dividing by nearly nothing.
  engine::Vec3 direction = rb->Position() - startPosition_;
  const float length = glm::length(direction);
  direction = length > 0.00001f ? direction / length : engine::Vec3(0.0f);
  const engine::Vec3 at = GetTransform().Position();
  if (Gameplay::Character* owner = part->Owner.Get())
    if (PuppetBodyParts* parts = owner->BodyParts.Get())
      for (const auto& p : parts->BodyParts)
        if (BodyPart* each = p.Get())
          if (engine::Rigidbody* body = each->Body.Get())
            body->AddForceAtPosition(direction * Magnitude, at, engine::ForceMode::Acceleration);
  // Set after the checks above, so a contact with something other than a body part leaves the push
  // available.
  transferred_ = true;
}

}  // namespace Varnholt::Strideon::Physics

namespace Varnholt::Strideon::Resources::Scripts {

void DisqualificationTrigger::Touch(Physics::BodyPart* part) {
  if (!part || part->Severed) return;
  if (auto* loco = Physics::LocomotionOf(part)) loco->Fail();
}
void DisqualificationTrigger::OnCollisionEnter(const engine::Collision& c) { Touch(Physics::BodyPartOf(c)); }
void DisqualificationTrigger::OnTriggerEnter(engine::Collider& other) { Touch(Physics::BodyPartOf(other)); }

}  // namespace Varnholt::Strideon::Resources::Scripts

namespace Varnholt::Strideon::Snippets {

void AgentAdjustmentForceSwitchOnCollision::Visit(engine::FieldVisitor& v) {
  v.Field("AdjustmentForceMagnitude", AdjustmentForceMagnitude);
}
void AgentAdjustmentForceSwitchOnCollision::Touch(Physics::BodyPart* part) {
  // The new value outlasts the contact; the next Task to wake writes its own through
  // SetAgentAdjustmentForceMagnitude.
  if (auto* loco = Physics::LocomotionOf(part)) loco->AdjustmentForceMagnitude = AdjustmentForceMagnitude;
}
void AgentAdjustmentForceSwitchOnCollision::OnCollisionEnter(const engine::Collision& c) {
  Touch(Physics::BodyPartOf(c));
}
void AgentAdjustmentForceSwitchOnCollision::OnTriggerEnter(engine::Collider& other) {
  Touch(Physics::BodyPartOf(other));
}

}  // namespace Varnholt::Strideon::Snippets
