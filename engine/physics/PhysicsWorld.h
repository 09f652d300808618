#pragma once
// The engine's physics world over the simulation layer: it keeps scene
// components and simulation objects in step and delivers contact events.
//
// One Step(dt): transforms written by game code move their bodies and static
// colliders; the simulation runs one step; bodies write their poses back to
// their transforms (parents first); joint breaks are raised; then collision and
// trigger hooks reach the components, all before Step returns (so before the
// game clock's post-physics event).

#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/PhysicsHost.h"
#include "engine/physics/SimWorld.h"

namespace engine {

class Collider;
class ConfigurableJoint;
class Rigidbody;

class PhysicsWorld : public IPhysicsWorld {
 public:
  PhysicsWorld();
  ~PhysicsWorld() override;

  // The installed world; a PhysicsWorld is installed over the do-nothing one
  // (keeping its gravity) the first time it is asked for.
  static PhysicsWorld& Get();
  // The installed world if it is a PhysicsWorld, else none.
  static PhysicsWorld* Current();

  void Step(float dt) override;
  Vec3 Gravity() const override;
  void SetGravity(Vec3 g) override;

  physics::SimWorld& Sim() { return *sim_; }
  uint64_t Serial() const { return serial_; }
  // Brings the simulation up to date with the scene (done before each step and query).
  void Sync();

  // Component registration. A component is on one world's lists at most, and its world
  // pointer is set exactly while it is: removal, or the world's destruction, clears it.
  void AddBody(Rigidbody* body);
  void RemoveBody(Rigidbody* body);
  void AddCollider(Collider* collider);
  void RemoveCollider(Collider* collider);
  void RefreshCollider(Collider* collider);
  void AddJoint(ConfigurableJoint* joint);
  void RemoveJoint(ConfigurableJoint* joint);

  Collider* ColliderOf(const physics::SimCollider* c) const;
  Rigidbody* BodyOf(const physics::SimBody* b) const;

  void IgnoreCollision(Collider* a, Collider* b, bool ignore);
  bool GetIgnoreCollision(const Collider* a, const Collider* b) const;

 private:
  Rigidbody* FindBodyFor(const Collider& c) const;
  physics::ColliderDesc DescFor(const Collider& c, Rigidbody* body) const;
  void CreateJoint(ConfigurableJoint* joint);
  void SortBodies();
  void WriteBack();
  void DeliverBreaks();
  void DeliverContacts();

  std::unique_ptr<physics::SimWorld> sim_;
  uint64_t serial_;
  std::vector<Rigidbody*> bodies_;  // parents before children once sorted
  bool bodiesSorted_ = true;
  std::vector<Collider*> colliders_;
  std::vector<ConfigurableJoint*> joints_;
  std::vector<ConfigurableJoint*> pendingJoints_;
  std::unordered_map<uint32_t, Ref<Collider>> byId_;
  std::vector<uint32_t> retired_;
  std::vector<uint32_t> retiring_;
  std::set<std::pair<uint64_t, uint64_t>> ignored_;  // instance ids, smaller first
};

}  // namespace engine
