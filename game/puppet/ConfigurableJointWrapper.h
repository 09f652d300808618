#pragma once
// Sits next to a segment's configurable joint and hides the joint's frame: callers give
// the local rotation the segment should have relative to its parent, and the wrapper
// turns it into the joint's target rotation (expressed in the joint frame, relative to
// the segment's rotation when the wrapper was enabled). Every operation tolerates a
// missing joint (one that broke): reads give 0 or false and writes do nothing.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Physics {

class ConfigurableJointWrapper : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ConfigurableJointWrapper")

  // Rotation from the segment's local frame into the joint frame, and back.
  engine::Quat WorldToJoint{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Quat JointToWorld{1.0f, 0.0f, 0.0f, 0.0f};
  // The segment's local rotation when the wrapper was last enabled.
  engine::Quat StartRotation{1.0f, 0.0f, 0.0f, 0.0f};

  void Visit(engine::FieldVisitor& v) override;
  // Takes the joint frame and the start rotation; a wrapper without a joint is a scene error.
  void OnEnable() override;

  // The live joint on this object, or none once it broke.
  engine::ConfigurableJoint* Joint();
  engine::Rigidbody* Body();

  // Drives the segment toward local rotation `q` relative to its parent.
  void SetRotation(engine::Quat q);
  // Maximum force of the slerp drive (spring and damper are kept).
  float Strength();
  void SetStrength(float f);
  float BreakForce();
  void SetBreakForce(float f);
  float ConnectedMassScale();
  void SetConnectedMassScale(float s);
  // True when the angular x motion is limited; writing limits (or frees) all three.
  bool UseLimits();
  void SetUseLimits(bool on);

  // The joint frame of a primary and secondary axis: a look rotation along a × s with
  // up (a × s) × a; identity when the axes are parallel.
  static engine::Quat JointFrame(engine::Vec3 axis, engine::Vec3 secondaryAxis);
  // JointToWorld × inverse(q) × StartRotation × WorldToJoint.
  static engine::Quat TargetRotationFor(engine::Quat jointToWorld, engine::Quat q, engine::Quat startRotation,
                                        engine::Quat worldToJoint);

 private:
  engine::Ref<engine::Rigidbody> cachedBody;
  engine::Ref<engine::ConfigurableJoint> cachedJoint;
};

}  // namespace Varnholt::Strideon::Physics
