#pragma once
// One rigid body of the simulation layer. Poses are those of the object's
// pivot; Bullet's body frame sits at the centre of mass, which is kept as an
// offset in the pivot's frame (same orientation).

#include <cstdint>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/ForceMode.h"
#include "engine/physics/SimObject.h"
#include "engine/physics/SimTypes.h"

namespace engine::physics {

class SimCollider;
class SimJoint;
class SimWorld;

struct BodyDesc {
  Pose pose;
  float mass = 1.0f;
  bool kinematic = false;
  bool useGravity = true;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  float maxAngularVelocity = 7.0f;
  int solverIterations = 6;
  int layer = 0;
  bool continuous = false;
  bool frictionAnchors = false;
  void* user = nullptr;
};

class SimBody : public SimObject {
 public:
  SimBody() : SimObject(Kind::Body) {}
  ~SimBody();
  SimBody(const SimBody&) = delete;
  SimBody& operator=(const SimBody&) = delete;

  uint32_t Id() const { return id_; }
  void* User() const { return user_; }

  Pose GetPose() const;
  glm::vec3 Position() const { return GetPose().position; }
  glm::quat Rotation() const { return GetPose().rotation; }
  // Places the body at once; velocities are kept.
  void Teleport(const Pose& pose);
  // A teleport back into a pose the body had: its world inertia turned with it.
  void Restore(const Pose& pose);
  // Bullet's frame of the body (centre of mass) exactly, basis row by row, and back: no
  // quaternion in between, so a body put back re-runs bit for bit.
  void ReadFrame(float basis[9], float origin[3]) const;
  void RestoreFrame(const float basis[9], const float origin[3]);
  // Kinematic bodies: move there during the coming step, the solver derives
  // the velocity from the move. Dynamic bodies: a teleport.
  void MovePosition(const glm::vec3& position);
  void MoveRotation(const glm::quat& rotation);

  glm::vec3 Velocity() const;
  void SetVelocity(const glm::vec3& v);
  glm::vec3 AngularVelocity() const;  // rad/s, world
  void SetAngularVelocity(const glm::vec3& w);
  glm::vec3 PointVelocity(const glm::vec3& worldPoint) const;
  // Linear velocity as it was before the last step (kinematic: the one derived for it).
  glm::vec3 VelocityBeforeStep() const { return preStepVelocity_; }

  float Mass() const { return mass_; }
  bool SetMass(float mass);  // refuses mass <= 0 (and NaN)
  bool IsKinematic() const { return kinematic_; }
  void SetKinematic(bool kinematic);
  bool UseGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  float Drag() const { return drag_; }
  void SetDrag(float d) { drag_ = d < 0.0f ? 0.0f : d; }
  float AngularDrag() const { return angularDrag_; }
  void SetAngularDrag(float d) { angularDrag_ = d < 0.0f ? 0.0f : d; }
  float MaxAngularVelocity() const { return maxAngularVelocity_; }
  void SetMaxAngularVelocity(float w);
  int SolverIterations() const { return solverIterations_; }
  void SetSolverIterations(int n);
  int Layer() const { return layer_; }
  void SetLayer(int layer);
  // Continuous collision: a body that moves farther in one step than its inner radius is
  // swept as a sphere of that radius, so a fast body cannot pass through a thin one. Its
  // step's motion ends where the sphere first touches, and the next step's contact takes it
  // from there.
  bool Continuous() const { return continuous_; }
  void SetContinuous(bool on);
  // Friction anchors: a contact point of this body stays where it first touched for as
  // long as its friction holds it (the impulse inside the friction cone), instead of being
  // replaced by each step's new point; what the solve leaves of a sideways push then no
  // longer lets the body creep across what it rests on.
  bool FrictionAnchors() const;
  void SetFrictionAnchors(bool on);

  // Centre of mass in the pivot's frame; computed from the colliders unless set.
  glm::vec3 CenterOfMass() const { return com_; }
  void SetCenterOfMass(const glm::vec3& local);
  void ResetCenterOfMass();
  glm::vec3 WorldCenterOfMass() const;
  glm::vec3 InertiaTensor() const { return inertia_; }
  bool HasColliders() const { return !children_.empty(); }

  void AddForce(const glm::vec3& force, ForceMode mode);
  void AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint, ForceMode mode);
  void AddTorque(const glm::vec3& torque, ForceMode mode);

  const std::vector<SimCollider*>& Colliders() const { return colliders_; }
  btRigidBody* Native() const { return rb_.get(); }

 private:
  friend class SimWorld;
  friend class SimJoint;
  void RebuildShape();
  void UpdateMassProps();
  void ApplyMaterialFlags();
  void ClampAngular();
  void ApplyContinuous();
  btTransform PivotToBullet(const Pose& pose) const;
  // Sets the pose without any velocity implied and refreshes the broadphase.
  void PlaceAt(const Pose& pose);

  SimWorld* world_ = nullptr;
  uint32_t id_ = 0;
  void* user_ = nullptr;
  std::unique_ptr<btRigidBody> rb_;
  std::unique_ptr<btCompoundShape> compound_;
  std::unique_ptr<btEmptyShape> empty_;
  std::vector<SimCollider*> colliders_;  // every collider, triggers included
  std::vector<SimCollider*> children_;   // solid colliders in compound order
  std::vector<SimJoint*> joints_;
  std::vector<uint32_t> joinedWith_;  // bodies joined to this one that may not touch it (repeats allowed)
  glm::vec3 com_{0.0f};
  glm::vec3 inertia_{1.0f};
  bool comExplicit_ = false;
  float mass_ = 1.0f;
  bool kinematic_ = false;
  bool useGravity_ = true;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float maxAngularVelocity_ = 7.0f;
  int solverIterations_ = 6;
  int layer_ = 0;
  bool continuous_ = false;
  float sweepRadius_ = 0.0f;
  float sweepThreshold_ = 0.0f;
  bool hasTargetPosition_ = false;
  bool hasTargetRotation_ = false;
  Pose target_;
  glm::vec3 preStepVelocity_{0.0f};
};

}  // namespace engine::physics
