#pragma once
// One collider of the world as particles see it: a box, sphere or capsule in a frame of
// its own, taken from the physics world on the main thread and then read by update jobs.
// A particle of radius r collides with the shape grown by r; it is put back on the grown
// surface and its speed along the surface normal is turned around and scaled by the
// bounce factor.
#include "engine/math/Math.h"

namespace engine {

struct ParticleCollider {
  enum class Kind { Box, Sphere, Capsule };
  Kind kind = Kind::Box;
  Vec3 centre{0};
  Quat rotation{1, 0, 0, 0};
  Vec3 halfExtents{0.5f};  // box
  float radius = 0.5f;     // sphere, capsule
  float halfSegment = 0;   // capsule: half the length of its core segment
  int axis = 1;            // capsule: 0 = x, 1 = y, 2 = z

  // The particle moved from `from` to `p` with velocity `v`. On contact corrects `p`
  // and `v` and returns true. A box also catches a particle that passed through it
  // within the step.
  bool Collide(const Vec3& from, Vec3& p, Vec3& v, float r, float bounce) const;
};

}  // namespace engine
