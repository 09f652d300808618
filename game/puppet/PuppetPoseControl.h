#pragma once
// Turns the target pose into joint targets: once per physics step the target-pose
// skeleton is put onto the physical hips, every limb's IK solver bends it toward its
// goal, and each target bone's local rotation becomes the joint target of the physical
// segment of the same name.
#include <string>
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/core/SerializableDictionary.h"
#include "game/puppet/ConfigurableJointWrapper.h"
#include "game/puppet/IK.h"

namespace Varnholt::Strideon::Physics {

class PuppetPoseControl : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("PuppetPoseControl")

  // One jointed segment and the target bone that poses it.
  struct JointMapping {
    std::string Name;
    engine::Ref<engine::Transform> Target;
    engine::Ref<ConfigurableJointWrapper> JointWrapper;

    // The target bone's local rotation. Writing sets it and hands it to the joint.
    engine::Quat TargetRotation() const;
    void SetTargetRotation(engine::Quat q);

    void Visit(engine::FieldVisitor& v);
  };

  // The puppet's IK records by name ("RightHand", "LeftHand", "RightFoot", "LeftFoot").
  class IKDictionary : public Utils::SerializableDictionary<std::string, IK> {};

  // The physical hips segment.
  engine::Ref<engine::Transform> Hips;
  // The root of the target-pose skeleton.
  engine::Ref<engine::Transform> TargetPoseRoot;
  IKDictionary IKList;
  std::vector<JointMapping> JointMappings;
  // Whether the pose is updated before each physics step without being asked.
  bool AutoUpdatePose = true;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Puts the target pose onto the hips, solves every IK chain in the dictionary's order,
  // then writes every mapping's joint target. A record without a solver or a mapping
  // without a target or wrapper is a scene error: it throws at that entry.
  void UpdatePose();
  void PrePhysicsStep(float dt);

  // Authoring: one mapping per joint wrapper on the hips and below, in hierarchy order.
  void BuildJointMappings();
  JointMapping CreateJointMapping(ConfigurableJointWrapper& wrapper) const;
};

}  // namespace Varnholt::Strideon::Physics
