#include "game/puppet/ConfigurableJointWrapper.h"

#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Physics::ConfigurableJointWrapper, "ConfigurableJointWrapper");

namespace Varnholt::Strideon::Physics {

using engine::Quat;
using engine::Vec3;

namespace {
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
  Vec3 up = Normalised(glm::cross(forward, axis));
  return engine::math::LookRotation(forward, up);
}

Quat ConfigurableJointWrapper::TargetRotationFor(Quat jointToWorld, Quat q, Quat startRotation, Quat worldToJoint) {
  return jointToWorld * glm::inverse(q) * startRotation * worldToJoint;
}

void ConfigurableJointWrapper::OnEnable() {
  StartRotation = GetTransform().LocalRotation();
  WorldToJoint = engine::math::kIdentity;
  JointToWorld = glm::inverse(WorldToJoint);
}

void ConfigurableJointWrapper::SetRotation(Quat) {}

}  // namespace Varnholt::Strideon::Physics
