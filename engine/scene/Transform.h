#pragma once
// Position, rotation and scale of an object relative to its parent, and the hierarchy.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class Transform : public Component {
 public:
  const char* TypeName() const override { return "Transform"; }
  void Visit(FieldVisitor& v) override;
  // The local pose under the three names given (position, rotation, scale): scene
  // files keep it in the object's own entry.
  void VisitPose(FieldVisitor& v, const char* position, const char* rotation, const char* scale);

  Vec3 LocalPosition() const { return localPosition_; }
  Quat LocalRotation() const { return localRotation_; }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalPosition(Vec3 p);
  void SetLocalRotation(Quat q);
  void SetLocalScale(Vec3 s);
  Vec3 LocalEulerAngles() const { return math::ToEuler(localRotation_); }
  void SetLocalEulerAngles(Vec3 e) { SetLocalRotation(math::FromEuler(e)); }

  Vec3 Position() const;
  Quat Rotation() const;
  Vec3 LossyScale() const;
  void SetPosition(Vec3 p);
  void SetRotation(Quat q);
  void SetPositionAndRotation(Vec3 p, Quat q);
  Vec3 EulerAngles() const { return math::ToEuler(Rotation()); }
  void SetEulerAngles(Vec3 e) { SetRotation(math::FromEuler(e)); }

  Vec3 Forward() const { return Rotation() * math::kForward; }
  Vec3 Right() const { return Rotation() * math::kRight; }
  Vec3 Up() const { return Rotation() * math::kUp; }

  Vec3 TransformPoint(Vec3 p) const;
  Vec3 InverseTransformPoint(Vec3 p) const;
  Vec3 TransformDirection(Vec3 d) const { return Rotation() * d; }
  Vec3 InverseTransformDirection(Vec3 d) const { return glm::inverse(Rotation()) * d; }
  Vec3 TransformVector(Vec3 v) const;
  Vec3 InverseTransformVector(Vec3 v) const;
  Mat4 LocalToWorldMatrix() const;
  Mat4 WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

  // Turns +z toward the target point, keeping +y as close to `up` as possible.
  void LookAt(Vec3 target, Vec3 up = math::kUp);
  // Rotates by Euler angles in local space (or world space when `world` is true).
  void Rotate(Vec3 eulerDegrees, bool world = false);
  void RotateAround(Vec3 point, Vec3 axis, float degrees);
  void Translate(Vec3 d, bool world = false);

  Transform* Parent() const { return parent_; }
  // Moves this transform under `parent` (none: a root of the object's scene).
  // With `worldPositionStays` the world pose is kept, else the local one.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int ChildCount() const { return static_cast<int>(children_.size()); }
  Transform* GetChild(int i) const { return children_.at(i); }
  const std::vector<Transform*>& Children() const { return children_; }
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  // Direct child by name, or a path of names separated by '/'.
  Transform* Find(const std::string& path) const;
  Transform* Root();
  bool IsChildOf(const Transform* other) const;

  // A process-wide counter value stamped whenever this transform's world pose may
  // have changed (its own write or an ancestor's).
  uint64_t ChangeStamp() const { return changeStamp_; }
  static uint64_t CurrentStamp();

 protected:
  // After SetParent has moved this transform (subclasses keep their own layout).
  virtual void OnTransformParentChanged(bool /*worldPositionStays*/) {}

 private:
  friend class GameObject;
  void Touch();
  void Stamp(uint64_t stamp);
  void DetachFromParent();

  Vec3 localPosition_{0.0f};
  Quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
  Vec3 localScale_{1.0f};
  Transform* parent_ = nullptr;
  std::vector<Transform*> children_;
  uint64_t changeStamp_ = 0;
};

}  // namespace engine

#define STRIDEON_TRANSFORM_DEFINED
#include "engine/scene/GameObjectInl.h"
