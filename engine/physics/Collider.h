#pragma once
// Base of the collider components. A collider belongs to the rigid body on its
// object or the nearest ancestor; without one it is static. Friction and
// bounciness of a contact are the averages of the two colliders' values.

#include <cstdint>

#include "engine/math/Math.h"
#include "engine/physics/SimTypes.h"
#include "engine/render/Bounds.h"
#include "engine/scene/Component.h"

namespace engine {

namespace physics {
class SimCollider;
}
class PhysicsWorld;
class Rigidbody;

class Collider : public Component {
 public:
  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  bool IsTrigger() const { return isTrigger_; }
  void SetIsTrigger(bool trigger);
  Vec3 Center() const { return center_; }
  void SetCenter(Vec3 c);
  float Friction() const { return friction_; }
  void SetFriction(float f);
  float Bounciness() const { return bounciness_; }
  void SetBounciness(float b);

  // The body this collider moves with, or none for a static collider.
  Rigidbody* AttachedRigidbody() const;

  physics::SimCollider* Sim() const { return sim_; }
  // The world axis-aligned box around the collider, as the physics world holds it; an
  // empty box at the object's position while the collider is not in a world.
  engine::Bounds Bounds() const;
  // The collider's geometry in world units, given its object's scale.
  virtual void FillShape(physics::ShapeDesc& shape, Vec3 scale) const = 0;

 protected:
  // Geometry changed: rebuild at once when live.
  void Changed();

 private:
  friend class PhysicsWorld;
  bool isTrigger_ = false;
  Vec3 center_{0.0f};
  float friction_ = 0.6f;
  float bounciness_ = 0.0f;

  // The world whose lists hold this component: set while it is registered, cleared when it
  // leaves them or the world is destroyed.
  PhysicsWorld* world_ = nullptr;
  physics::SimCollider* sim_ = nullptr;
  uint64_t stamp_ = 0;
};

class BoxCollider : public Collider {
 public:
  const char* TypeName() const override { return "BoxCollider"; }
  void Visit(FieldVisitor& v) override;
  Vec3 Size() const { return size_; }
  void SetSize(Vec3 s);
  void FillShape(physics::ShapeDesc& shape, Vec3 scale) const override;

 private:
  Vec3 size_{1.0f};
};

class SphereCollider : public Collider {
 public:
  const char* TypeName() const override { return "SphereCollider"; }
  void Visit(FieldVisitor& v) override;
  float Radius() const { return radius_; }
  void SetRadius(float r);
  void FillShape(physics::ShapeDesc& shape, Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
};

class CapsuleCollider : public Collider {
 public:
  const char* TypeName() const override { return "CapsuleCollider"; }
  void Visit(FieldVisitor& v) override;
  float Radius() const { return radius_; }
  void SetRadius(float r);
  float Height() const { return height_; }  // total length, end caps included
  void SetHeight(float h);
  int Direction() const { return direction_; }  // 0 = x, 1 = y, 2 = z
  void SetDirection(int axis);
  void FillShape(physics::ShapeDesc& shape, Vec3 scale) const override;

 private:
  float radius_ = 0.5f;
  float height_ = 2.0f;
  int direction_ = 1;
};

// A mesh given by vertices and triangle indices. On a dynamic body, or with
// Convex set, the mesh's convex hull collides.
class MeshCollider : public Collider {
 public:
  const char* TypeName() const override { return "MeshCollider"; }
  void Visit(FieldVisitor& v) override;
  bool Convex() const { return convex_; }
  void SetConvex(bool convex);
  const std::vector<Vec3>& Vertices() const { return vertices_; }
  const std::vector<int>& Triangles() const { return triangles_; }
  void SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles);
  void FillShape(physics::ShapeDesc& shape, Vec3 scale) const override;

 private:
  bool convex_ = false;
  std::vector<Vec3> vertices_;
  std::vector<int> triangles_;
};

}  // namespace engine
