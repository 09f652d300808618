#pragma once
// Static facade of the physics world: queries, pair and layer filtering, gravity.
// Layer masks have bit n set for layer n.

#include <cstdint>
#include <limits>
#include <vector>

#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vec3 point{0.0f};
  Vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;  // the collider's body, if any
  Transform* transform = nullptr;  // the collider's object
};

class Physics {
 public:
  static constexpr int AllLayers = -1;
  static constexpr int IgnoreRaycastLayer = 1 << 2;
  static constexpr int DefaultRaycastLayers = ~IgnoreRaycastLayer;
  static constexpr float Infinity = std::numeric_limits<float>::infinity();

  // Whether queries see trigger colliders (on by default).
  static bool QueriesHitTriggers();
  static void SetQueriesHitTriggers(bool on);

  static bool Raycast(Vec3 origin, Vec3 direction, RaycastHit& hit, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  static bool Raycast(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                      int layerMask = DefaultRaycastLayers);
  // Every collider along the ray once (its nearest hit), nearest first.
  static std::vector<RaycastHit> RaycastAll(Vec3 origin, Vec3 direction, float maxDistance = Infinity,
                                            int layerMask = DefaultRaycastLayers);
  static bool SphereCast(Vec3 origin, float radius, Vec3 direction, RaycastHit& hit,
                         float maxDistance = Infinity, int layerMask = DefaultRaycastLayers);
  static std::vector<Collider*> OverlapSphere(Vec3 centre, float radius, int layerMask = AllLayers);
  static std::vector<Collider*> OverlapBox(Vec3 centre, Vec3 halfExtents, Quat rotation = math::kIdentity,
                                           int layerMask = AllLayers);

  // Contacts between two colliders; kept in a set of pairs (repeating an ignore
  // is harmless, one restore undoes it), also while the colliders are rebuilt.
  static void IgnoreCollision(Collider* a, Collider* b, bool ignore = true);
  static bool GetIgnoreCollision(Collider* a, Collider* b);
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // Every scene's floors lie above this height (a test checks the scenes): a body below it
  // has fallen off the world, and game code ends whatever that body was doing.
  static constexpr float KillHeight = -50.0f;

  static Vec3 Gravity();
  static void SetGravity(Vec3 g);
};

}  // namespace engine
