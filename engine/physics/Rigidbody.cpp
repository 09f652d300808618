/*
 * Forms the scene-side front of a simulation body. Settings are stored in fields and, while sim_
 * is set, also passed on, so they can be changed before the body is registered and are picked up
 * by AddBody. Velocities and forces have no field: without a simulation body they are dropped, and
 * velocity reads give zero. Setting a pose through the body marks placed_, which makes the next
 * write-back copy it to the transform even for a kinematic body.
 */
#include "engine/physics/Rigidbody.h"

#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SimBody.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

STRIDEON_COMPONENT(Rigidbody, "Rigidbody");

void Rigidbody::Visit(FieldVisitor& v) {
  v.Field("Mass", mass_);
  v.Field("Drag", drag_);
  v.Field("AngularDrag", angularDrag_);
  v.Field("UseGravity", useGravity_);
  v.Field("IsKinematic", isKinematic_);
  v.Field("MaxAngularVelocity", maxAngularVelocity_);
  v.Field("SolverIterations", solverIterations_);
  v.Field("ContinuousCollision", continuous_);
  v.Field("FrictionAnchors", frictionAnchors_);
  v.Field("AutomaticCenterOfMass", automaticCenterOfMass_);
  v.Field("CenterOfMass", centerOfMass_);
  if (v.Reading()) {
    // The negated comparison catches NaN as well as 0 and below, and isfinite catches infinity.
    // Loading substitutes 1, where SetMass keeps the old value.
    if (!(mass_ > 0.0f) || !std::isfinite(mass_)) {
      Log::Warning(v.Where() + ": a rigid body's mass must be above 0; using 1");
      mass_ = 1.0f;
    }
    if (solverIterations_ < 1) solverIterations_ = 1;
  }
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddBody(this); }

void Rigidbody::OnDisable() {
  // Off the world that holds it, installed or not.
  if (world_) world_->RemoveBody(this);
}

void Rigidbody::SetMass(float mass) {
  if (!(mass > 0.0f) || !std::isfinite(mass)) {
    Log::Warning("Rigidbody on '" + GetGameObject().Name() + "': mass " + std::to_string(mass) +
                 " refused, it must be above 0");
    return;
  }
  mass_ = mass;
  if (sim_) sim_->SetMass(mass);
}

void Rigidbody::SetIsKinematic(bool kinematic) {
  isKinematic_ = kinematic;
  if (sim_) sim_->SetKinematic(kinematic);
}

void Rigidbody::SetUseGravity(bool use) {
  useGravity_ = use;
  if (sim_) sim_->SetUseGravity(use);
}

void Rigidbody::SetDrag(float drag) {
  // With 0 as the first argument, std::max turns NaN into 0 as well as negative values, since 0 <
  // NaN is false. Swapping the arguments would let NaN through.
  drag_ = std::max(0.0f, drag);
  if (sim_) sim_->SetDrag(drag_);
}

void Rigidbody::SetAngularDrag(float drag) {
  angularDrag_ = std::max(0.0f, drag);
  if (sim_) sim_->SetAngularDrag(angularDrag_);
}

void Rigidbody::SetMaxAngularVelocity(float w) {
  maxAngularVelocity_ = std::max(0.0f, w);
  if (sim_) sim_->SetMaxAngularVelocity(maxAngularVelocity_);
}

void Rigidbody::SetSolverIterations(int n) {
  solverIterations_ = std::max(1, n);
  if (sim_) sim_->SetSolverIterations(solverIterations_);
}

void Rigidbody::SetContinuousCollision(bool on) {
  continuous_ = on;
  if (sim_) sim_->SetContinuous(on);
}

void Rigidbody::SetFrictionAnchors(bool on) {
  frictionAnchors_ = on;
  if (sim_) sim_->SetFrictionAnchors(on);
}

// With a simulation body this is the centre in use, which may come from the colliders; without one
// it is the stored field.
Vec3 Rigidbody::CenterOfMass() const { return sim_ ? sim_->CenterOfMass() : centerOfMass_; }

void Rigidbody::SetCenterOfMass(Vec3 local) {
  // With the automatic mode off, AddBody applies the stored centre again whenever the body is
  // registered anew.
  automaticCenterOfMass_ = false;
  centerOfMass_ = local;
  if (sim_) sim_->SetCenterOfMass(local);
}

void Rigidbody::ResetCenterOfMass() {
  automaticCenterOfMass_ = true;
  if (sim_) sim_->ResetCenterOfMass();
}

Vec3 Rigidbody::WorldCenterOfMass() const {
  if (sim_) return sim_->WorldCenterOfMass();
  return GetTransform().TransformPoint(centerOfMass_);
}

Vec3 Rigidbody::InertiaTensor() const {
  if (!sim_) return Vec3(0.0f);
  // With colliders this is a figure per kilogram, so 0.4 on a 5 kg body gives 2.
  const Vec3 unit = sim_->InertiaTensor();
  // A body without colliders carries a unit tensor, not one per kilogram.
  return sim_->HasColliders() ? unit * mass_ : unit;
}

Vec3 Rigidbody::Velocity() const { return sim_ ? sim_->Velocity() : Vec3(0.0f); }
void Rigidbody::SetVelocity(Vec3 v) {
  if (sim_) sim_->SetVelocity(v);
}
Vec3 Rigidbody::AngularVelocity() const { return sim_ ? sim_->AngularVelocity() : Vec3(0.0f); }
void Rigidbody::SetAngularVelocity(Vec3 w) {
  if (sim_) sim_->SetAngularVelocity(w);
}
Vec3 Rigidbody::GetPointVelocity(Vec3 worldPoint) const {
  return sim_ ? sim_->PointVelocity(worldPoint) : Vec3(0.0f);
}

Vec3 Rigidbody::Position() const { return sim_ ? sim_->Position() : GetTransform().Position(); }
Quat Rigidbody::Rotation() const { return sim_ ? sim_->Rotation() : GetTransform().Rotation(); }

void Rigidbody::SetPosition(Vec3 p) {
  if (!sim_) {
    GetTransform().SetPosition(p);
    return;
  }
  sim_->Teleport(physics::Pose{p, sim_->Rotation()});
  placed_ = true;
}

void Rigidbody::SetRotation(Quat q) {
  if (!sim_) {
    GetTransform().SetRotation(q);
    return;
  }
  // A quaternion that is not of unit length is no pure rotation, so it is normalised first.
  sim_->Teleport(physics::Pose{sim_->Position(), math::Normalize(q)});
  placed_ = true;
}

void Rigidbody::RestorePose(Vec3 position, Quat rotation) {
  const Quat q = math::Normalize(rotation);
  Transform& t = GetTransform();
  t.SetPositionAndRotation(position, q);
  if (!sim_) return;
  sim_->Restore(physics::Pose{position, q});
  // The transform already shows the pose: the next step neither teleports again nor
  // writes a stale pose back before it.
  stamp_ = t.ChangeStamp();
  placed_ = true;
}

void Rigidbody::ReadPose(Vec3& position, Quat& rotation, SimFrame& frame) const {
  if (!sim_) {
    position = GetTransform().Position();
    rotation = GetTransform().Rotation();
    // Sends a later restore from this frame down the pose route.
    frame.valid = false;
    return;
  }
  sim_->ReadFrame(frame.basis, frame.origin);
  frame.valid = true;
  const physics::Pose pose = sim_->GetPose();
  position = pose.position;
  rotation = pose.rotation;
}

void Rigidbody::RestorePose(Vec3 position, Quat rotation, const SimFrame& frame) {
  // A frame of another centre of mass (a collider changed since) would put the pivot
  // elsewhere than position: that restore goes through the pose.
  const bool fits = frame.valid && sim_ &&
                    glm::distance(Vec3(frame.origin[0], frame.origin[1], frame.origin[2]) - rotation * sim_->CenterOfMass(),
                                  position) <= 1e-4f * (1.0f + glm::length(position));
  // The frame's origin is the centre of mass, so subtracting the rotated local centre gives the
  // pivot it would produce: origin (0, 2, 0) and centre (0, 0.5, 0), unrotated, give (0, 1.5, 0).
  // The allowed distance from position grows with its length; at length 9 it is 0.001.
  if (!fits) {
    RestorePose(position, rotation);
    return;
  }
  Transform& t = GetTransform();
  t.SetPositionAndRotation(position, rotation);
  sim_->RestoreFrame(frame.basis, frame.origin);
  // Recorded after the transform write, so that Sync sees no change; a teleport there would
  // replace the exact frame with one rebuilt from the quaternion.
  stamp_ = t.ChangeStamp();
  placed_ = true;
}

void Rigidbody::MovePosition(Vec3 p) {
  // Unlike SetPosition, there is no fallback to the transform when the body is not in a world.
  if (!sim_) return;
  sim_->MovePosition(p);
  placed_ = true;
}

void Rigidbody::MoveRotation(Quat q) {
  if (!sim_) return;
  sim_->MoveRotation(q);
  placed_ = true;
}

void Rigidbody::AddForce(Vec3 force, ForceMode mode) {
  if (sim_) sim_->AddForce(force, mode);
}
void Rigidbody::AddRelativeForce(Vec3 force, ForceMode mode) {
  // Turns the force from the body's axes into world axes: after a quarter turn about Z, a push
  // along local X acts along world Y.
  if (sim_) sim_->AddForce(sim_->Rotation() * force, mode);
}
void Rigidbody::AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode) {
  if (sim_) sim_->AddForceAtPosition(force, worldPoint, mode);
}
void Rigidbody::AddTorque(Vec3 torque, ForceMode mode) {
  if (sim_) sim_->AddTorque(torque, mode);
}
void Rigidbody::AddRelativeTorque(Vec3 torque, ForceMode mode) {
  if (sim_) sim_->AddTorque(sim_->Rotation() * torque, mode);
}

}  // namespace engine
