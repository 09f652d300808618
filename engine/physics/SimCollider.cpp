/*
 * Answers where a collider is, which layer it filters by and which Bullet object carries it,
 * depending on whether it stands alone or belongs to a body.
 */
#include "engine/physics/SimCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/SimBody.h"

namespace engine::physics {

SimCollider::~SimCollider() = default;

int SimCollider::Layer() const {
  // A trigger on a body keeps its own layer.
  if (body_ && !desc_.isTrigger) return body_->Layer();
  return desc_.layer & 31;
}

Pose SimCollider::WorldPose() const {
  if (!body_) return desc_.pose;
  Pose b = body_->GetPose();
  // The local pose is relative to the body's pivot, not its centre of mass.
  return Pose{b.position + b.rotation * desc_.pose.position, b.rotation * desc_.pose.rotation};
}

bool SimCollider::WorldAabb(glm::vec3& lo, glm::vec3& hi) const {
  if (!built_.shape) return false;
  const Pose p = WorldPose();
  btTransform t(ToBt(p.rotation), ToBt(p.position));
  btVector3 a, b;
  built_.shape->getAabb(t, a, b);
  lo = ToGlm(a);
  hi = ToGlm(b);
  return true;
}

btCollisionObject* SimCollider::Object() const {
  // A collision object of its own takes precedence over the body's, as for triggers on a body.
  if (own_) return own_.get();
  return body_ ? body_->Native() : nullptr;
}

}  // namespace engine::physics
