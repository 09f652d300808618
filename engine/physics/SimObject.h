#pragma once
// Tag stored as the user pointer of every Bullet collision object that the
// simulation layer creates, so a Bullet object leads back to its owner.

namespace engine::physics {

struct SimObject {
  enum class Kind { Body, Collider };
  explicit SimObject(Kind k) : kind(k) {}
  Kind kind;
};

}  // namespace engine::physics
