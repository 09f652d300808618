#pragma once
// A joint between the body on this object and a connected body (or the world):
// each linear and angular axis locked, limited or free, angular limits, a drive
// toward a target rotation given in the joint frame, and breaking. The joint
// frame is built from Axis (x) and SecondaryAxis (y); the target rotation is
// measured from the bodies' relative rotation when the joint was created.

#include <cstdint>
#include <limits>
#include <utility>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics {
class SimJoint;
struct JointSettings;
}
class PhysicsWorld;
class Rigidbody;

enum class ConfigurableJointMotion { Locked = 0, Limited = 1, Free = 2 };
enum class RotationDriveMode { XYAndZ = 0, Slerp = 1 };
// The values scene files may hold.
constexpr std::pair<int64_t, int64_t> EnumLimits(ConfigurableJointMotion) { return {0, 2}; }
constexpr std::pair<int64_t, int64_t> EnumLimits(RotationDriveMode) { return {0, 1}; }

struct JointDrive {
  float PositionSpring = 0.0f;
  float PositionDamper = 0.0f;
  float MaximumForce = std::numeric_limits<float>::max();
  void Visit(FieldVisitor& v);
};

struct SoftJointLimit {
  float Limit = 0.0f;  // degrees for angular limits, metres for the linear one
  float Bounciness = 0.0f;
  float ContactDistance = 0.0f;
  void Visit(FieldVisitor& v);
};

class ConfigurableJoint : public Component {
 public:
  const char* TypeName() const override { return "ConfigurableJoint"; }
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Raised after the step in which the joint broke, with the force (or torque)
  // that broke it; the joint component is destroyed at the end of that frame.
  Event<float> OnJointBreak;

  Rigidbody* ConnectedBody() const { return connectedBody_.Get(); }
  void SetConnectedBody(Rigidbody* body);
  Vec3 Anchor() const { return anchor_; }
  void SetAnchor(Vec3 a);
  Vec3 ConnectedAnchor() const;
  void SetConnectedAnchor(Vec3 a);
  bool AutoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  Vec3 Axis() const { return axis_; }
  void SetAxis(Vec3 a);
  Vec3 SecondaryAxis() const { return secondaryAxis_; }
  void SetSecondaryAxis(Vec3 a);

  ConfigurableJointMotion XMotion() const { return motion_[0]; }
  ConfigurableJointMotion YMotion() const { return motion_[1]; }
  ConfigurableJointMotion ZMotion() const { return motion_[2]; }
  ConfigurableJointMotion AngularXMotion() const { return motion_[3]; }
  ConfigurableJointMotion AngularYMotion() const { return motion_[4]; }
  ConfigurableJointMotion AngularZMotion() const { return motion_[5]; }
  void SetXMotion(ConfigurableJointMotion m) { SetMotion(0, m); }
  void SetYMotion(ConfigurableJointMotion m) { SetMotion(1, m); }
  void SetZMotion(ConfigurableJointMotion m) { SetMotion(2, m); }
  void SetAngularXMotion(ConfigurableJointMotion m) { SetMotion(3, m); }
  void SetAngularYMotion(ConfigurableJointMotion m) { SetMotion(4, m); }
  void SetAngularZMotion(ConfigurableJointMotion m) { SetMotion(5, m); }

  SoftJointLimit LinearLimit() const { return linearLimit_; }
  void SetLinearLimit(SoftJointLimit l);
  SoftJointLimit LowAngularXLimit() const { return lowAngularXLimit_; }
  void SetLowAngularXLimit(SoftJointLimit l);
  SoftJointLimit HighAngularXLimit() const { return highAngularXLimit_; }
  void SetHighAngularXLimit(SoftJointLimit l);
  SoftJointLimit AngularYLimit() const { return angularYLimit_; }
  void SetAngularYLimit(SoftJointLimit l);
  SoftJointLimit AngularZLimit() const { return angularZLimit_; }
  void SetAngularZLimit(SoftJointLimit l);

  // Only the slerp drive moves the joint; in XYAndZ mode the angular X drive's
  // values serve as that spherical drive.
  RotationDriveMode GetRotationDriveMode() const { return rotationDriveMode_; }
  void SetRotationDriveMode(RotationDriveMode m);
  JointDrive SlerpDrive() const { return slerpDrive_; }
  void SetSlerpDrive(JointDrive d);
  JointDrive AngularXDrive() const { return angularXDrive_; }
  void SetAngularXDrive(JointDrive d);
  JointDrive AngularYZDrive() const { return angularYZDrive_; }
  void SetAngularYZDrive(JointDrive d);
  Quat TargetRotation() const { return targetRotation_; }
  void SetTargetRotation(Quat q);

  float BreakForce() const { return breakForce_; }
  void SetBreakForce(float f);
  float BreakTorque() const { return breakTorque_; }
  void SetBreakTorque(float t);
  bool EnableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool on);
  // Kept for scene data; the solver gives both bodies their own masses.
  float ConnectedMassScale() const { return connectedMassScale_; }
  void SetConnectedMassScale(float s) { connectedMassScale_ = s; }
  float MassScale() const { return massScale_; }
  void SetMassScale(float s) { massScale_ = s; }

  // Constraint force and torque on this body in the last step.
  Vec3 CurrentForce() const;
  Vec3 CurrentTorque() const;
  bool IsBroken() const { return broken_; }

  physics::SimJoint* Sim() const { return sim_; }

 private:
  friend class PhysicsWorld;
  void SetMotion(int i, ConfigurableJointMotion m);
  void Apply();
  void Settings(physics::JointSettings& s) const;

  Ref<Rigidbody> connectedBody_;
  Vec3 anchor_{0.0f};
  Vec3 connectedAnchor_{0.0f};
  bool autoConfigureConnectedAnchor_ = true;
  Vec3 axis_{1.0f, 0.0f, 0.0f};
  Vec3 secondaryAxis_{0.0f, 1.0f, 0.0f};
  ConfigurableJointMotion motion_[6] = {ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free,
                                        ConfigurableJointMotion::Free, ConfigurableJointMotion::Free};
  SoftJointLimit linearLimit_;
  SoftJointLimit lowAngularXLimit_;
  SoftJointLimit highAngularXLimit_;
  SoftJointLimit angularYLimit_;
  SoftJointLimit angularZLimit_;
  RotationDriveMode rotationDriveMode_ = RotationDriveMode::XYAndZ;
  JointDrive slerpDrive_;
  JointDrive angularXDrive_;
  JointDrive angularYZDrive_;
  Quat targetRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  float breakForce_ = std::numeric_limits<float>::infinity();
  float breakTorque_ = std::numeric_limits<float>::infinity();
  bool enableCollision_ = false;
  float connectedMassScale_ = 1.0f;
  float massScale_ = 1.0f;

  // The world whose lists hold this component: set while it is registered, cleared when it
  // leaves them or the world is destroyed.
  PhysicsWorld* world_ = nullptr;
  physics::SimJoint* sim_ = nullptr;
  bool broken_ = false;
};

}  // namespace engine
