#pragma once
// What collision hooks receive: the other collider of a touching pair, its body,
// the contact points, the total impulse of the step and the relative velocity
// from before the step.

#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;

struct ContactPoint {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};  // from the other collider toward this one
  float separation = 0.0f;
  Ref<Collider> thisCollider;
  Ref<Collider> otherCollider;
};

struct Collision {
  Ref<Collider> collider;    // the other collider (empty once destroyed)
  Ref<Rigidbody> rigidbody;  // the other collider's body, if any
  Ref<Collider> thisCollider;
  std::vector<ContactPoint> contacts;  // empty for an exit
  Vec3 impulse{0.0f};                  // on this side, N s
  Vec3 relativeVelocity{0.0f};         // the other's velocity minus this one's, m/s

  int ContactCount() const { return static_cast<int>(contacts.size()); }
  const ContactPoint& GetContact(int i) const { return contacts.at(i); }
};

}  // namespace engine
