/*
 * Holds the settings of colliders as components and turns them into shape descriptions for the
 * physics world. Enabling a collider registers it with the world and disabling takes it out again.
 * In between, a setter stores its value and calls Changed, which asks the world to refresh the
 * live collider. FillShape of the concrete type writes dimensions with the object's scale worked
 * in, while Bounds and AttachedRigidbody read back from the simulated collider.
 */
#include "engine/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SimCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

STRIDEON_COMPONENT(BoxCollider, "BoxCollider");
STRIDEON_COMPONENT(SphereCollider, "SphereCollider");
STRIDEON_COMPONENT(CapsuleCollider, "CapsuleCollider");
STRIDEON_COMPONENT(MeshCollider, "MeshCollider");

void Collider::Visit(FieldVisitor& v) {
  v.Field("IsTrigger", isTrigger_);
  v.Field("Center", center_);
  v.Field("Friction", friction_);
  v.Field("Bounciness", bounciness_);
}

void Collider::OnEnable() { PhysicsWorld::Get().AddCollider(this); }

// Leaves the world that holds it rather than the current one; world_ is null if that world is
// already gone.
void Collider::OnDisable() {
  if (world_) world_->RemoveCollider(this);
}

// Without a simulated collider only the field changes.
void Collider::Changed() {
  if (sim_ && world_) world_->RefreshCollider(this);
}

void Collider::SetIsTrigger(bool trigger) {
  isTrigger_ = trigger;
  Changed();
}
void Collider::SetCenter(Vec3 c) {
  center_ = c;
  Changed();
}
void Collider::SetFriction(float f) {
  friction_ = std::max(0.0f, f);
  Changed();
}
void Collider::SetBounciness(float b) {
  bounciness_ = std::clamp(b, 0.0f, 1.0f);
  Changed();
}

// The fallback box sits at the object's position and leaves out Center. The return type is
// qualified because inside the class Bounds names this method.
engine::Bounds Collider::Bounds() const {
  glm::vec3 lo, hi;
  if (sim_ && sim_->WorldAabb(lo, hi)) return engine::Bounds::FromMinMax(lo, hi);
  return engine::Bounds{GetTransform().Position(), glm::vec3(0.0f)};
}

// The cast relies on the body's user pointer being its Rigidbody component.
Rigidbody* Collider::AttachedRigidbody() const {
  if (!sim_ || !sim_->Body()) return nullptr;
  return static_cast<Rigidbody*>(sim_->Body()->User());
}

// ---- shapes ---------------------------------------------------------------

void BoxCollider::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  v.Field("Size", size_);
}
void BoxCollider::SetSize(Vec3 s) {
  size_ = s;
  Changed();
}
void BoxCollider::FillShape(physics::ShapeDesc& shape, Vec3 scale) const {
  shape.type = physics::ShapeType::Box;
  // A mirrored object has negative scale: size 2 at scale -3 still gives a half extent of 3.
  shape.halfExtents = glm::abs(0.5f * size_ * scale);
}

void SphereCollider::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  v.Field("Radius", radius_);
}
void SphereCollider::SetRadius(float r) {
  radius_ = r;
  Changed();
}
void SphereCollider::FillShape(physics::ShapeDesc& shape, Vec3 scale) const {
  shape.type = physics::ShapeType::Sphere;
  Vec3 s = glm::abs(scale);
  // A sphere cannot stretch, so the largest scale wins: radius 0.5 under scale (1, -4, 2) becomes
  // 2.
  shape.radius = std::fabs(radius_) * std::max({s.x, s.y, s.z});
}

void CapsuleCollider::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  v.Field("Radius", radius_);
  v.Field("Height", height_);
  v.Field("Direction", direction_);
  // FillShape indexes the scale with this value, so a number read from data must be brought into 0
  // to 2 as well.
  if (v.Reading()) direction_ = std::clamp(direction_, 0, 2);
}
void CapsuleCollider::SetRadius(float r) {
  radius_ = r;
  Changed();
}
void CapsuleCollider::SetHeight(float h) {
  height_ = h;
  Changed();
}
void CapsuleCollider::SetDirection(int axis) {
  direction_ = std::clamp(axis, 0, 2);
  Changed();
}
void CapsuleCollider::FillShape(physics::ShapeDesc& shape, Vec3 scale) const {
  shape.type = physics::ShapeType::Capsule;
  Vec3 s = glm::abs(scale);
  // The radius takes the larger of the two scales across the axis.
  float across = direction_ == 0 ? std::max(s.y, s.z) : direction_ == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
  shape.radius = std::fabs(radius_) * across;
  // The length cannot be less than the two end caps. Radius 0.5 and height 2 along y under scale
  // (3, 1, 1) give radius 1.5 and height 3, a sphere.
  shape.height = std::max(std::fabs(height_) * s[direction_], 2.0f * shape.radius);
  shape.axis = direction_;
}

void MeshCollider::Visit(FieldVisitor& v) {
  Collider::Visit(v);
  v.Field("Convex", convex_);
  v.Field("Vertices", vertices_);
  v.Field("Triangles", triangles_);
}
void MeshCollider::SetConvex(bool convex) {
  convex_ = convex;
  Changed();
}
void MeshCollider::SetMesh(std::vector<Vec3> vertices, std::vector<int> triangles) {
  vertices_ = std::move(vertices);
  triangles_ = std::move(triangles);
  Changed();
}
void MeshCollider::FillShape(physics::ShapeDesc& shape, Vec3 scale) const {
  shape.type = convex_ ? physics::ShapeType::ConvexMesh : physics::ShapeType::TriangleMesh;
  shape.vertices.clear();
  shape.vertices.reserve(vertices_.size());
  for (const Vec3& p : vertices_) shape.vertices.push_back(p * scale);
  shape.indices.clear();
  for (int i : triangles_) {
    // A bad index becomes 0 instead of being dropped, so the following indices keep their places
    // in their triangles.
    shape.indices.push_back(i >= 0 && static_cast<size_t>(i) < vertices_.size() ? static_cast<uint32_t>(i) : 0u);
  }
}

}  // namespace engine
