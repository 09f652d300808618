#pragma once
// The simulation layer's world over Bullet: bodies, colliders, joints, layer
// and pair filtering, contact events and queries. It knows nothing of scene
// objects; the component layer drives it.
//
// Step(dt) runs exactly one Bullet step of dt. Around it: kinematic moves are
// handed to Bullet, drag and the angular speed cap are applied, joints are
// judged for breaking from their feedback, and the touching pairs are diffed
// into enter, stay and exit events (relative velocity taken before the step).

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/SimBody.h"
#include "engine/physics/SimCollider.h"
#include "engine/physics/SimJoint.h"
#include "engine/physics/SimTypes.h"

namespace engine::physics {

class ContactTracker;
class PairFilter;

struct ContactEvent {
  ContactPhase phase = ContactPhase::Enter;
  bool trigger = false;
  // a has the smaller id. A collider destroyed since is given by id and user only.
  uint32_t idA = 0, idB = 0;
  void* userA = nullptr;
  void* userB = nullptr;
  SimCollider* a = nullptr;  // null once destroyed
  SimCollider* b = nullptr;
  // Points (normals from b toward a) are EventPoints()[firstPoint, firstPoint + pointCount).
  uint32_t firstPoint = 0, pointCount = 0;
  glm::vec3 impulse{0.0f};           // total impulse on a's side in the step (N s)
  glm::vec3 relativeVelocity{0.0f};  // b's velocity minus a's, from before the step
};

struct JointBreakEvent {
  SimJoint* joint = nullptr;
  void* user = nullptr;
  float force = 0.0f;  // the force (or torque) that broke it
};

struct RaycastHit {
  SimCollider* collider = nullptr;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
};

constexpr uint32_t kAllLayers = 0xffffffffu;

class SimWorld {
 public:
  SimWorld();
  ~SimWorld();
  SimWorld(const SimWorld&) = delete;
  SimWorld& operator=(const SimWorld&) = delete;

  void Step(float dt);
  float LastStep() const { return stepDt_; }
  glm::vec3 Gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& g);
  int SolverIterations() const;
  void SetSolverIterations(int n);

  SimBody* CreateBody(const BodyDesc& desc);
  void DestroyBody(SimBody* body);  // its colliders stay, as static ones; its joints break off
  SimCollider* CreateCollider(const ColliderDesc& desc, SimBody* body = nullptr);
  void UpdateCollider(SimCollider* collider, const ColliderDesc& desc);
  void DestroyCollider(SimCollider* collider);
  SimJoint* CreateJoint(SimBody* body, SimBody* connected, const JointSettings& settings,
                        void* user = nullptr);
  void DestroyJoint(SimJoint* joint);

  // Contacts between two colliders; repeating an ignore is harmless, one restore undoes it.
  void IgnoreCollision(SimCollider* a, SimCollider* b, bool ignore = true);
  bool IsIgnored(const SimCollider* a, const SimCollider* b) const;
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool GetIgnoreLayerCollision(int a, int b) const;

  bool Raycast(const glm::vec3& origin, const glm::vec3& direction, float maxDistance,
               RaycastHit* hit, uint32_t layerMask = kAllLayers, bool hitTriggers = true) const;
  std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                     float maxDistance, uint32_t layerMask = kAllLayers,
                                     bool hitTriggers = true) const;
  bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction,
                  float maxDistance, RaycastHit* hit, uint32_t layerMask = kAllLayers,
                  bool hitTriggers = true) const;
  std::vector<SimCollider*> OverlapSphere(const glm::vec3& centre, float radius,
                                          uint32_t layerMask = kAllLayers,
                                          bool hitTriggers = true) const;
  std::vector<SimCollider*> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                       const glm::quat& rotation, uint32_t layerMask = kAllLayers,
                                       bool hitTriggers = true) const;

  // Events of the last step (and pairs ended before it), in a fixed order.
  const std::vector<ContactEvent>& ContactEvents() const;
  const std::vector<ContactPoint>& EventPoints() const;
  const std::vector<JointBreakEvent>& JointBreaks() const { return breaks_; }

  btDiscreteDynamicsWorld& Native() { return *world_; }
  // Filtering rule for two collision objects (layers, pairs, joints, triggers).
  bool ShouldCollide(const btCollisionObject* a, const btCollisionObject* b) const;

 private:
  void SweepBack(SimBody& b, btVector3 from);
  friend class SimBody;
  friend class SimJoint;
  friend class DriveConstraint;
  void AddBodyToWorld(SimBody* body);
  bool LayerIsolated(int layer) const;
  bool KeptOutOfWorld(const SimBody* body) const;
  // Adds or removes the object as its kind and layer now ask.
  void RefreshPresence(SimBody* body);
  void RefreshPresence(SimCollider* collider);
  void RemoveBodyFromWorld(SimBody* body);
  void AttachCollider(SimCollider* c);
  void DetachCollider(SimCollider* c);
  void SyncTriggers(SimBody* body);
  void EndContactsOf(const SimCollider* c);
  void EndContactsOf(const SimBody* body);
  void CleanPairs(const btCollisionObject* a, const btCollisionObject* b);
  void CleanPairsOf(const btCollisionObject* a);
  void CleanAllPairs();
  void JudgeJoints();
  static int FilterGroup(int layer) { return 1 << (layer & 31); }

  std::unique_ptr<btDefaultCollisionConfiguration> config_;
  std::unique_ptr<btCollisionDispatcher> dispatcher_;
  std::unique_ptr<btBroadphaseInterface> broadphase_;
  std::unique_ptr<btSequentialImpulseConstraintSolver> solver_;
  std::unique_ptr<btDiscreteDynamicsWorld> world_;
  std::unique_ptr<PairFilter> filter_;
  std::unique_ptr<ContactTracker> contacts_;
  std::vector<std::unique_ptr<SimBody>> bodies_;
  std::vector<std::unique_ptr<SimCollider>> colliders_;
  std::vector<std::unique_ptr<SimJoint>> joints_;
  std::vector<JointBreakEvent> breaks_;
  uint32_t nextId_ = 1;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  float stepDt_ = 0.02f;
  int baseIterations_ = 6;
};

}  // namespace engine::physics
