#pragma once
// A rigid body on a scene object. The object's transform and the body's pose
// follow each other: a transform written by game code moves the body before the
// next step, and after each step the body's pose is written to the transform.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/ForceMode.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics {
class SimBody;
}
class PhysicsWorld;

class Rigidbody : public Component {
 public:
  const char* TypeName() const override { return "Rigidbody"; }
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  float Mass() const { return mass_; }
  void SetMass(float mass);  // 0 or less (or NaN) is refused with a warning
  bool IsKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  float Drag() const { return drag_; }
  void SetDrag(float drag);
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  float MaxAngularVelocity() const { return maxAngularVelocity_; }  // rad/s
  void SetMaxAngularVelocity(float w);
  // Solver iterations for this body (joints take the larger count of their two
  // bodies, contacts the world's largest).
  int SolverIterations() const { return solverIterations_; }
  void SetSolverIterations(int n);
  // Continuous collision for a fast body (a thrown cube): swept, it hits what a step would
  // carry it through.
  bool ContinuousCollision() const { return continuous_; }
  void SetContinuousCollision(bool on);
  // Friction anchors: a point where the body touches something stays put while friction
  // holds it, so a body resting on a floor does not creep under small sideways pushes
  // (a planted foot). Off by default.
  bool FrictionAnchors() const { return frictionAnchors_; }
  void SetFrictionAnchors(bool on);

  // Centre of mass in the object's frame: from the colliders unless set.
  Vec3 CenterOfMass() const;
  void SetCenterOfMass(Vec3 local);
  void ResetCenterOfMass();
  Vec3 WorldCenterOfMass() const;
  // Moments of inertia (kg m^2) about the centre of mass along the object's own axes
  // (the diagonal the physics body uses); zero while the body is not in a world.
  Vec3 InertiaTensor() const;

  Vec3 Velocity() const;
  void SetVelocity(Vec3 v);
  Vec3 AngularVelocity() const;  // rad/s, world
  void SetAngularVelocity(Vec3 w);
  Vec3 GetPointVelocity(Vec3 worldPoint) const;

  // The body's pose. Setting it places the body at once (no sweep); the
  // transform follows after the next step.
  Vec3 Position() const;
  void SetPosition(Vec3 p);
  Quat Rotation() const;
  void SetRotation(Quat q);
  // Kinematic bodies reach the pose during the next step with the velocity that
  // implies, so that what rests on them is carried; dynamic bodies are placed.
  // Puts the body back into a pose it had: the physics body, the pose it is drawn at
  // (its object's transform) and the kinematic targets all at once, so the next step
  // and the next frame both start from it. Velocities are set apart.
  void RestorePose(Vec3 position, Quat rotation);
  // The physics body's own frame (centre of mass; rotation as the matrix Bullet keeps). A
  // rotation read back as a quaternion and set again rebuilds that matrix only to within a
  // rounding, and a free body re-run from there drifts by some thousandths of a degree in
  // ten seconds; put back from its frame it re-runs bit for bit.
  struct SimFrame {
    float basis[9] = {};
    float origin[3] = {};
    bool valid = false;  // read from a body in a physics world
  };
  // Position() and Rotation() with the frame behind them, read at once.
  void ReadPose(Vec3& position, Quat& rotation, SimFrame& frame) const;
  // RestorePose from what ReadPose gave: the transform takes position and rotation, the
  // physics body its frame exactly (a frame not read in a world, or of another centre of
  // mass, restores as the pose does).
  void RestorePose(Vec3 position, Quat rotation, const SimFrame& frame);
  void MovePosition(Vec3 p);
  void MoveRotation(Quat q);

  void AddForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(Vec3 force, Vec3 worldPoint, ForceMode mode = ForceMode::Force);
  void AddTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void AddRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);

  // Bodies never sleep; these exist for callers that expect them.
  void WakeUp() {}
  bool IsSleeping() const { return false; }

  physics::SimBody* Sim() const { return sim_; }

 private:
  friend class PhysicsWorld;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  float maxAngularVelocity_ = 7.0f;
  int solverIterations_ = 6;
  bool continuous_ = false;
  bool frictionAnchors_ = false;
  bool automaticCenterOfMass_ = true;
  Vec3 centerOfMass_{0.0f};

  // The world whose lists hold this component: set while it is registered, cleared when it
  // leaves them or the world is destroyed.
  PhysicsWorld* world_ = nullptr;
  physics::SimBody* sim_ = nullptr;
  uint64_t stamp_ = 0;
  bool placed_ = false;  // pose set through the body: write it back after the step
};

}  // namespace engine
