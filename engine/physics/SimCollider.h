#pragma once
// One collider of the simulation layer. Solid colliders of a body are children
// of the body's compound shape; static colliders and triggers have their own
// collision object (a trigger on a body follows the body each step).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/SimObject.h"
#include "engine/physics/SimTypes.h"

class btCollisionObject;

namespace engine::physics {

class SimBody;
class SimWorld;

class SimCollider : public SimObject {
 public:
  SimCollider() : SimObject(Kind::Collider) {}
  ~SimCollider();
  SimCollider(const SimCollider&) = delete;
  SimCollider& operator=(const SimCollider&) = delete;

  uint32_t Id() const { return id_; }
  const ColliderDesc& Desc() const { return desc_; }
  SimBody* Body() const { return body_; }
  bool IsTrigger() const { return desc_.isTrigger; }
  void* User() const { return desc_.user; }
  // The layer that filtering uses: a solid collider of a body takes the body's.
  int Layer() const;
  // World pose of the collider's frame.
  Pose WorldPose() const;
  // The world axis-aligned box of the collider's shape at its world pose (false before
  // its shape is built).
  bool WorldAabb(glm::vec3& lo, glm::vec3& hi) const;
  // The collision object this collider lives in (the body's for solid children).
  btCollisionObject* Object() const;
  // Index in the body's compound shape, -1 for colliders with their own object.
  int ChildIndex() const { return childIndex_; }
  SimWorld* World() const { return world_; }

 private:
  friend class SimWorld;
  friend class SimBody;
  SimWorld* world_ = nullptr;
  uint32_t id_ = 0;
  ColliderDesc desc_;
  SimBody* body_ = nullptr;
  BuiltShape built_;
  std::unique_ptr<btCollisionObject> own_;
  int childIndex_ = -1;
  std::vector<uint32_t> ignoredWith_;  // sorted ids of colliders it ignores (a local copy of the set, for speed)
};

}  // namespace engine::physics
