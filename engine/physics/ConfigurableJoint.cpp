/*
 * Keeps a joint's settings as a component and passes them to the simulated joint while there is
 * one. Some setters resend all settings through Apply, those for the active drive, target rotation
 * and break limits pass on just their own value, and a new connected body makes the joint leave
 * the world and join it again. When the connected anchor is found automatically, the value in
 * force lives in the simulated joint and not in the field, which several methods here have to
 * respect.
 */
#include "engine/physics/ConfigurableJoint.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SimJoint.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

STRIDEON_COMPONENT(ConfigurableJoint, "ConfigurableJoint");

void JointDrive::Visit(FieldVisitor& v) {
  v.Field("PositionSpring", PositionSpring);
  v.Field("PositionDamper", PositionDamper);
  v.Field("MaximumForce", MaximumForce);
}

void SoftJointLimit::Visit(FieldVisitor& v) {
  v.Field("Limit", Limit);
  v.Field("Bounciness", Bounciness);
  v.Field("ContactDistance", ContactDistance);
}

void ConfigurableJoint::Visit(FieldVisitor& v) {
  v.Field("ConnectedBody", connectedBody_);
  v.Field("Anchor", anchor_);
  v.Field("AutoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
  v.Field("ConnectedAnchor", connectedAnchor_);
  v.Field("Axis", axis_);
  v.Field("SecondaryAxis", secondaryAxis_);
  // One array holds all six motions: 0 to 2 are linear x, y, z and 3 to 5 angular x, y, z.
  // Settings and the setters in the header rely on this layout.
  v.Field("XMotion", motion_[0]);
  v.Field("YMotion", motion_[1]);
  v.Field("ZMotion", motion_[2]);
  v.Field("AngularXMotion", motion_[3]);
  v.Field("AngularYMotion", motion_[4]);
  v.Field("AngularZMotion", motion_[5]);
  v.Field("LinearLimit", linearLimit_);
  v.Field("LowAngularXLimit", lowAngularXLimit_);
  v.Field("HighAngularXLimit", highAngularXLimit_);
  v.Field("AngularYLimit", angularYLimit_);
  v.Field("AngularZLimit", angularZLimit_);
  v.Field("RotationDriveMode", rotationDriveMode_);
  v.Field("SlerpDrive", slerpDrive_);
  v.Field("AngularXDrive", angularXDrive_);
  v.Field("AngularYZDrive", angularYZDrive_);
  v.Field("TargetRotation", targetRotation_);
  v.Field("BreakForce", breakForce_);
  v.Field("BreakTorque", breakTorque_);
  v.Field("EnableCollision", enableCollision_);
  v.Field("ConnectedMassScale", connectedMassScale_);
  v.Field("MassScale", massScale_);
  if (v.Reading()) {
    for (ConfigurableJointMotion& m : motion_) {
      // An unknown value frees the axis, matching the fallback in ToSim.
      if (static_cast<int>(m) < 0 || static_cast<int>(m) > 2) m = ConfigurableJointMotion::Free;
    }
  }
}

void ConfigurableJoint::OnEnable() {
  // A broken joint stays out of the world even if the component is disabled and enabled again.
  if (broken_) return;
  PhysicsWorld::Get().AddJoint(this);
}

void ConfigurableJoint::OnDisable() {
  if (world_) world_->RemoveJoint(this);
}

namespace {
// Maps by name, so the two enums need not share their numbers; anything unexpected ends up Free.
physics::AxisMotion ToSim(ConfigurableJointMotion m) {
  switch (m) {
    case ConfigurableJointMotion::Locked: return physics::AxisMotion::Locked;
    case ConfigurableJointMotion::Limited: return physics::AxisMotion::Limited;
    case ConfigurableJointMotion::Free: break;
  }
  return physics::AxisMotion::Free;
}
}  // namespace

// Copies the fields as they stand, including a connected anchor that may not be the one in force;
// Apply corrects that for a live joint.
void ConfigurableJoint::Settings(physics::JointSettings& s) const {
  s.anchor = anchor_;
  s.connectedAnchor = connectedAnchor_;
  s.autoConfigureConnectedAnchor = autoConfigureConnectedAnchor_;
  s.axis = axis_;
  s.secondaryAxis = secondaryAxis_;
  for (int i = 0; i < 3; ++i) {
    s.linearMotion[i] = ToSim(motion_[i]);
    s.angularMotion[i] = ToSim(motion_[3 + i]);
  }
  s.linearLimit = linearLimit_.Limit;
  s.lowAngularXLimit = lowAngularXLimit_.Limit;
  s.highAngularXLimit = highAngularXLimit_.Limit;
  s.angularYLimit = angularYLimit_.Limit;
  s.angularZLimit = angularZLimit_.Limit;
  // The simulated joint takes a single drive. SetSlerpDrive and SetAngularXDrive test for the same
  // modes, so a change to this choice must be made there too.
  const JointDrive& d = rotationDriveMode_ == RotationDriveMode::Slerp ? slerpDrive_ : angularXDrive_;
  s.slerpDrive = physics::JointDrive{d.PositionSpring, d.PositionDamper, d.MaximumForce};
  s.targetRotation = targetRotation_;
  s.breakForce = breakForce_;
  s.breakTorque = breakTorque_;
  s.enableCollision = enableCollision_;
  s.connectedMassScale = connectedMassScale_;
  s.massScale = massScale_;
}

void ConfigurableJoint::Apply() {
  if (!sim_) return;
  physics::JointSettings s;
  Settings(s);
  // The automatic anchor was found at set-up and the field may still hold its default. If the
  // field says (0, 0, 0) and the joint holds (0, 1, 0), changing a limit must send (0, 1, 0)
  // again, or the joint would shift to another point.
  if (autoConfigureConnectedAnchor_) s.connectedAnchor = sim_->Settings().connectedAnchor;
  s.autoConfigureConnectedAnchor = false;  // keep the one found at set-up
  sim_->SetSettings(s);
}

void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  connectedBody_ = Ref<Rigidbody>(body);
  // Settings carries no body, so Apply could not pass this change on. The world is kept in a local
  // because world_ is cleared when the joint leaves. A joint that is not registered just stores
  // the body.
  if (PhysicsWorld* world = world_; world && IsActiveAndEnabled() && !broken_) {
    world->RemoveJoint(this);
    world->AddJoint(this);
  }
}

void ConfigurableJoint::SetAnchor(Vec3 a) {
  anchor_ = a;
  Apply();
}

// Gives the anchor in force, which in automatic mode differs from the field.
Vec3 ConfigurableJoint::ConnectedAnchor() const {
  return sim_ ? sim_->Settings().connectedAnchor : connectedAnchor_;
}

void ConfigurableJoint::SetConnectedAnchor(Vec3 a) {
  connectedAnchor_ = a;
  // Must come before Apply, which would otherwise replace the new anchor with the one the joint
  // already has.
  autoConfigureConnectedAnchor_ = false;
  Apply();
}

void ConfigurableJoint::SetAutoConfigureConnectedAnchor(bool on) {
  // Takes over the anchor found at set-up, so that the next Apply sends that one and not an old
  // field value. Turning the option on leaves the live joint as it is.
  if (!on && sim_) connectedAnchor_ = sim_->Settings().connectedAnchor;
  autoConfigureConnectedAnchor_ = on;
}

void ConfigurableJoint::SetAxis(Vec3 a) {
  axis_ = a;
  Apply();
}

void ConfigurableJoint::SetSecondaryAxis(Vec3 a) {
  secondaryAxis_ = a;
  Apply();
}

// The index follows the layout of motion_ and must be 0 to 5.
void ConfigurableJoint::SetMotion(int i, ConfigurableJointMotion m) {
  motion_[i] = m;
  Apply();
}

void ConfigurableJoint::SetLinearLimit(SoftJointLimit l) {
  linearLimit_ = l;
  Apply();
}
void ConfigurableJoint::SetLowAngularXLimit(SoftJointLimit l) {
  lowAngularXLimit_ = l;
  Apply();
}
void ConfigurableJoint::SetHighAngularXLimit(SoftJointLimit l) {
  highAngularXLimit_ = l;
  Apply();
}
void ConfigurableJoint::SetAngularYLimit(SoftJointLimit l) {
  angularYLimit_ = l;
  Apply();
}
void ConfigurableJoint::SetAngularZLimit(SoftJointLimit l) {
  angularZLimit_ = l;
  Apply();
}

void ConfigurableJoint::SetRotationDriveMode(RotationDriveMode m) {
  rotationDriveMode_ = m;
  // Settings picks the drive by mode, so this also brings in a drive that was stored while the
  // other mode was active.
  Apply();
}

void ConfigurableJoint::SetSlerpDrive(JointDrive d) {
  slerpDrive_ = d;
  // In the other mode the drive is only stored and waits for SetRotationDriveMode to select it.
  if (sim_ && rotationDriveMode_ == RotationDriveMode::Slerp) {
    sim_->SetSlerpDrive(physics::JointDrive{d.PositionSpring, d.PositionDamper, d.MaximumForce});
  }
}

void ConfigurableJoint::SetAngularXDrive(JointDrive d) {
  angularXDrive_ = d;
  if (sim_ && rotationDriveMode_ == RotationDriveMode::XYAndZ) {
    sim_->SetSlerpDrive(physics::JointDrive{d.PositionSpring, d.PositionDamper, d.MaximumForce});
  }
}

void ConfigurableJoint::SetAngularYZDrive(JointDrive d) { angularYZDrive_ = d; }

void ConfigurableJoint::SetTargetRotation(Quat q) {
  targetRotation_ = q;
  // Only the target is sent; anchors, axes and limits are not set again as they would be through
  // Apply.
  if (sim_) sim_->SetTargetRotation(q);
}

void ConfigurableJoint::SetBreakForce(float f) {
  breakForce_ = f;
  if (sim_) sim_->SetBreakForce(f);
}

void ConfigurableJoint::SetBreakTorque(float t) {
  breakTorque_ = t;
  if (sim_) sim_->SetBreakTorque(t);
}

void ConfigurableJoint::SetEnableCollision(bool on) {
  enableCollision_ = on;
  Apply();
}

// Zero can mean an unloaded joint or one that is not being simulated.
Vec3 ConfigurableJoint::CurrentForce() const { return sim_ ? sim_->CurrentForce() : Vec3(0.0f); }
Vec3 ConfigurableJoint::CurrentTorque() const { return sim_ ? sim_->CurrentTorque() : Vec3(0.0f); }

}  // namespace engine
