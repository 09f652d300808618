#pragma once
// A configurable joint of the simulation layer: the settings, the joint frame
// and the state after the last step. The rows it puts into the solver are
// built by DriveConstraint.

#include <cstdint>
#include <memory>

#include "engine/physics/SimTypes.h"

namespace engine::physics {

class DriveConstraint;
class SimBody;
class SimWorld;

struct JointDrive {
  float spring = 0.0f;   // N m per radian
  float damper = 0.0f;   // N m s per radian
  float maxForce = kInfinity;  // N m
};

struct JointSettings {
  // Anchor in the body's pivot frame; connected anchor in the connected body's
  // pivot frame, or in world space without a connected body.
  glm::vec3 anchor{0.0f};
  glm::vec3 connectedAnchor{0.0f};
  bool autoConfigureConnectedAnchor = true;
  glm::vec3 axis{1.0f, 0.0f, 0.0f};
  glm::vec3 secondaryAxis{0.0f, 1.0f, 0.0f};
  AxisMotion linearMotion[3] = {AxisMotion::Locked, AxisMotion::Locked, AxisMotion::Locked};
  AxisMotion angularMotion[3] = {AxisMotion::Free, AxisMotion::Free, AxisMotion::Free};
  float linearLimit = 0.0f;          // m, for every limited linear axis
  float lowAngularXLimit = -45.0f;   // degrees, twist about the primary axis
  float highAngularXLimit = 45.0f;
  float angularYLimit = 45.0f;       // degrees, swing about the secondary axis
  float angularZLimit = 45.0f;       // degrees, swing about the third axis
  JointDrive slerpDrive;
  // Drive target in the joint frame, relative to the rotation at set-up.
  glm::quat targetRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float breakForce = kInfinity;
  float breakTorque = kInfinity;
  bool enableCollision = false;
  float connectedMassScale = 1.0f;
  float massScale = 1.0f;
};

class SimJoint {
 public:
  ~SimJoint();
  SimJoint(const SimJoint&) = delete;
  SimJoint& operator=(const SimJoint&) = delete;

  uint32_t Id() const { return id_; }
  void* User() const { return user_; }
  SimBody* Body() const { return body_; }
  SimBody* ConnectedBody() const { return connected_; }
  const JointSettings& Settings() const { return settings_; }
  // Applies new settings; a change of anchors, axes or bodies keeps the
  // reference rotation taken at creation (call Reconfigure for a new one).
  void SetSettings(const JointSettings& s);
  void SetTargetRotation(const glm::quat& q);
  void SetSlerpDrive(const JointDrive& d);
  void SetBreakForce(float f);
  void SetBreakTorque(float t);
  // Takes the present relative rotation (and connected anchor, if automatic)
  // as the joint's rest state.
  void Reconfigure();

  // Broken joints (or joints whose body went away) take no part in the solve.
  bool IsBroken() const { return broken_; }
  // Constraint force and torque on the body from the last step (N, N m).
  glm::vec3 CurrentForce() const { return force_; }
  glm::vec3 CurrentTorque() const { return torque_; }

  // The joint frame in the body's pivot frame (x = axis, y = secondary axis).
  glm::quat JointFrame() const;
  // Present rotation of the body relative to its rest state, in joint coordinates.
  glm::quat JointRotation() const;

 private:
  friend class SimWorld;
  friend class DriveConstraint;
  SimJoint() = default;
  void Attach();
  void Detach();

  SimWorld* world_ = nullptr;
  uint32_t id_ = 0;
  void* user_ = nullptr;
  SimBody* body_ = nullptr;
  SimBody* connected_ = nullptr;
  JointSettings settings_;
  glm::quat restRelative_{1.0f, 0.0f, 0.0f, 0.0f};  // connected^-1 * body at set-up
  std::unique_ptr<DriveConstraint> constraint_;
  bool attached_ = false;
  bool broken_ = false;
  glm::vec3 force_{0.0f};
  glm::vec3 torque_{0.0f};
};

}  // namespace engine::physics
