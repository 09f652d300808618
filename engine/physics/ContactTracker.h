#pragma once
// Turns Bullet's contact manifolds into per-collider-pair enter, stay and exit
// events by diffing the touching pairs of this step against the last one.
// Manifolds of one pair are merged; a pair counts as touching while a point
// carries impulse or lies within the contact offset (triggers: overlap).

#include <cstdint>
#include <vector>

#include "engine/physics/SimTypes.h"

class btDispatcher;
class btCollisionObject;

namespace engine::physics {

struct ContactEvent;
class SimCollider;

class ContactTracker {
 public:
  static constexpr float kContactOffset = 0.01f;

  void Update(btDispatcher& dispatcher);
  // The pairs of this collider end now; their exit is raised with the next events.
  void EndPairsOf(const SimCollider* c);
  // The collider is going away: end its pairs and forget every pointer to it.
  void Forget(const SimCollider* c);

  const std::vector<ContactEvent>& Events() const { return events_; }
  const std::vector<ContactPoint>& Points() const { return points_; }

  static SimCollider* Resolve(const btCollisionObject* object, int index);

 private:
  struct Pair {
    uint64_t key;
    SimCollider* a;
    SimCollider* b;
    bool trigger;
  };
  struct Rec {
    uint64_t key;
    SimCollider* a;
    SimCollider* b;
    ContactPoint point;
    glm::vec3 impulse;
    uint32_t order;  // position in the manifolds' walk
  };

  std::vector<Pair> touching_;  // sorted by key
  std::vector<Pair> next_;
  std::vector<Rec> recs_;
  std::vector<ContactEvent> pending_;
  std::vector<ContactEvent> events_;
  std::vector<ContactPoint> points_;
};

}  // namespace engine::physics
