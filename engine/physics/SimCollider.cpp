#include "engine/physics/SimCollider.h"

#include <btBulletCollisionCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/SimBody.h"

namespace engine::physics {

SimCollider::~SimCollider() = default;

int SimCollider::Layer() const {
  if (body_ && !desc_.isTrigger) return body_->Layer();
  return desc_.layer & 31;
}

Pose SimCollider::WorldPose() const {
  if (!body_) return desc_.pose;
  Pose b = body_->GetPose();
  return Pose{b.position + b.rotation * desc_.pose.position, b.rotation * desc_.pose.rotation};
}

btCollisionObject* SimCollider::Object() const {
  if (own_) return own_.get();
  return body_ ? body_->Native() : nullptr;
}

}  // namespace engine::physics
