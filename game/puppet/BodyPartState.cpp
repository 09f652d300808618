/*
 * Copies a part's motion out of its rigid body and writes it back later, so that a puppet can
 * return to a recorded pose.
 */
#include "game/puppet/BodyPartState.h"

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"

namespace Varnholt::Strideon::Gameplay {

BodyPartState BodyPartState::Of(Physics::BodyPart& part) {
  engine::Rigidbody* rb = part.Body.Get();
  if (!rb) throw engine::Error("a body part's rigid body is not set");
  return BodyPartState{&part, rb->Position(), rb->Rotation(), rb->Velocity(), rb->AngularVelocity()};
}

void BodyPartState::Restore() const {
  Physics::BodyPart* part = Part.Get();
  if (!part) return;
  engine::Rigidbody* rb = part->Body.Get();
  if (rb) {
    rb->SetPosition(Position);
    rb->SetRotation(Rotation);
  }
  // The pose target is moved along with the body, so the two agree after a restore; this happens
  // even when the body is gone.
  if (engine::Transform* target = part->Target.Get()) target->SetPositionAndRotation(Position, Rotation);
  if (rb) {
    rb->SetVelocity(Velocity);
    rb->SetAngularVelocity(AngularVelocity);
    rb->GetTransform().SetPositionAndRotation(Position, Rotation);
  }
}

}  // namespace Varnholt::Strideon::Gameplay
