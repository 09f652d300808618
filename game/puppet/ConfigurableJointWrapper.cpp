/*
 * Translates between a segment's local rotation and the frame its joint works in. OnEnable must
 * run first: it records the rest rotation and both frame conversions, which SetRotation then
 * combines for each target. The other accessors go through Joint(), which filters out a broken
 * joint, so callers need not track breakage themselves.
 */
#include "game/puppet/ConfigurableJointWrapper.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Physics::ConfigurableJointWrapper, "ConfigurableJointWrapper");

namespace Varnholt::Strideon::Physics {

using engine::ConfigurableJoint;
using engine::ConfigurableJointMotion;
using engine::Quat;
using engine::Vec3;

namespace {
// A vector of length 1e-5 or less becomes zero instead of being divided by almost nothing;
// JointFrame tests for that zero.
Vec3 Normalised(Vec3 v) {
  float len = glm::length(v);
  return len > 1e-5f ? v / len : Vec3(0.0f);
}
}  // namespace

void ConfigurableJointWrapper::Visit(engine::FieldVisitor& v) {
  v.Field("WorldToJoint", WorldToJoint);
  v.Field("JointToWorld", JointToWorld);
  v.Field("StartRotation", StartRotation);
}

Quat ConfigurableJointWrapper::JointFrame(Vec3 axis, Vec3 secondaryAxis) {
  Vec3 forward = Normalised(glm::cross(axis, secondaryAxis));
  if (forward == Vec3(0.0f)) return engine::math::kIdentity;
  // Up is derived again from forward and axis, so the secondary axis need not be perpendicular to
  // the primary one. Axes (1,0,0) and (0,1,0) give forward (0,0,1) and up (0,1,0).
  Vec3 up = Normalised(glm::cross(forward, axis));
  return engine::math::LookRotation(forward, up);
}

Quat ConfigurableJointWrapper::TargetRotationFor(Quat jointToWorld, Quat q, Quat startRotation, Quat worldToJoint) {
  // When q equals startRotation the middle terms cancel and jointToWorld * worldToJoint leaves
  // identity: the rest pose asks for no turn.
  return jointToWorld * glm::inverse(q) * startRotation * worldToJoint;
}

ConfigurableJoint* ConfigurableJointWrapper::Joint() {
  // A broken joint counts as gone from the step it broke, though the engine removes
  // the component only at the end of that frame.
  auto live = [](ConfigurableJoint* j) { return j && !j->IsBroken() && !j->DestroyPending(); };
  ConfigurableJoint* j = cachedJoint.Get();
  // The cached joint is tested on every call because it can break between two calls.
  if (live(j)) return j;
  cachedJoint.Reset();
  j = GetComponent<ConfigurableJoint>();
  // The lookup can still find the broken joint before its removal, hence the second test.
  if (!live(j)) return nullptr;
  cachedJoint = j;
  return j;
}

engine::Rigidbody* ConfigurableJointWrapper::Body() {
  if (!cachedBody) cachedBody = GetComponent<engine::Rigidbody>();
  return cachedBody.Get();
}

void ConfigurableJointWrapper::OnEnable() {
  ConfigurableJoint* j = Joint();
  if (!j) throw engine::Error("The joint wrapper on '" + GetGameObject().Name() + "' has no configurable joint");
  // Sampled at each enabling, so the pose at that moment becomes the zero that later targets are
  // measured from.
  StartRotation = GetTransform().LocalRotation();
  WorldToJoint = JointFrame(j->Axis(), j->SecondaryAxis());
  JointToWorld = glm::inverse(WorldToJoint);
}

void ConfigurableJointWrapper::SetRotation(Quat q) {
  if (ConfigurableJoint* j = Joint()) j->SetTargetRotation(TargetRotationFor(JointToWorld, q, StartRotation, WorldToJoint));
}

float ConfigurableJointWrapper::Strength() {
  ConfigurableJoint* j = Joint();
  return j ? j->SlerpDrive().MaximumForce : 0.0f;
}

void ConfigurableJointWrapper::SetStrength(float f) {
  if (ConfigurableJoint* j = Joint()) {
    // The drive is read whole, changed in one field and written back; a fresh drive would lose the
    // spring and damper.
    engine::JointDrive d = j->SlerpDrive();
    d.MaximumForce = f;
    j->SetSlerpDrive(d);
  }
}

float ConfigurableJointWrapper::BreakForce() {
  ConfigurableJoint* j = Joint();
  return j ? j->BreakForce() : 0.0f;
}

void ConfigurableJointWrapper::SetBreakForce(float f) {
  if (ConfigurableJoint* j = Joint()) j->SetBreakForce(f);
}

float ConfigurableJointWrapper::ConnectedMassScale() {
  ConfigurableJoint* j = Joint();
  return j ? j->ConnectedMassScale() : 0.0f;
}

void ConfigurableJointWrapper::SetConnectedMassScale(float s) {
  if (ConfigurableJoint* j = Joint()) j->SetConnectedMassScale(s);
}

bool ConfigurableJointWrapper::UseLimits() {
  ConfigurableJoint* j = Joint();
  // Reading x alone is enough after SetUseLimits, which gives all three axes the same motion.
  return j && j->AngularXMotion() == ConfigurableJointMotion::Limited;
}

void ConfigurableJointWrapper::SetUseLimits(bool on) {
  ConfigurableJoint* j = Joint();
  if (!j) return;
  auto m = on ? ConfigurableJointMotion::Limited : ConfigurableJointMotion::Free;
  j->SetAngularZMotion(m);
  j->SetAngularYMotion(m);
  j->SetAngularXMotion(m);
}

}  // namespace Varnholt::Strideon::Physics
