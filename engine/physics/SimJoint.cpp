/*
 * Keeps a joint's settings and rest rotation, and puts its constraint into the world or takes it
 * out. Reconfigure records the rest state against which JointRotation measures; Attach and Detach
 * pair the constraint with the filter entry that stops joined bodies from colliding.
 */
#include "engine/physics/SimJoint.h"

#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/DriveConstraint.h"
#include "engine/physics/PairFilter.h"
#include "engine/physics/SimBody.h"
#include "engine/physics/SimWorld.h"

namespace engine::physics {

SimJoint::~SimJoint() = default;

glm::quat SimJoint::JointFrame() const {
  glm::vec3 x = settings_.axis;
  if (glm::length(x) < 1e-6f) x = glm::vec3(1, 0, 0);
  x = glm::normalize(x);
  // Removes the part along x to make the axes perpendicular. If nothing is left, as with both axes
  // at (0, 1, 0), Bullet picks a perpendicular.
  glm::vec3 y = settings_.secondaryAxis - x * glm::dot(x, settings_.secondaryAxis);
  if (glm::length(y) < 1e-6f) {
    btVector3 p, q;
    btPlaneSpace1(ToBt(x), p, q);
    y = ToGlm(p);
  }
  y = glm::normalize(y);
  glm::vec3 z = glm::cross(x, y);
  return glm::normalize(glm::quat_cast(glm::mat3(x, y, z)));
}

glm::quat SimJoint::JointRotation() const {
  glm::quat qa = body_->Rotation();
  glm::quat qb = connected_ ? connected_->Rotation() : glm::quat(1, 0, 0, 0);
  glm::quat frame = JointFrame();
  glm::quat q = glm::inverse(qb * restRelative_ * frame) * (qa * frame);
  // q and -q are the same rotation; a non-negative w selects the shorter arc. At rest the result
  // is the identity.
  return q.w < 0.0f ? -q : q;
}

void SimJoint::SetSettings(const JointSettings& s) {
  bool collisionChanged = s.enableCollision != settings_.enableCollision;
  // Detach must see the old settings, since enableCollision tells it whether there is a filter
  // entry to remove.
  if (collisionChanged && attached_) Detach();
  settings_ = s;
  if (collisionChanged && !broken_) Attach();
}

void SimJoint::SetTargetRotation(const glm::quat& q) { settings_.targetRotation = q; }
void SimJoint::SetSlerpDrive(const JointDrive& d) { settings_.slerpDrive = d; }
void SimJoint::SetBreakForce(float f) { settings_.breakForce = f; }
void SimJoint::SetBreakTorque(float t) { settings_.breakTorque = t; }

void SimJoint::Reconfigure() {
  glm::quat qa = body_->Rotation();
  glm::quat qb = connected_ ? connected_->Rotation() : glm::quat(1, 0, 0, 0);
  restRelative_ = glm::normalize(glm::inverse(qb) * qa);
  if (settings_.autoConfigureConnectedAnchor) {
    Pose a = body_->GetPose();
    glm::vec3 world = a.position + a.rotation * settings_.anchor;
    if (connected_) {
      Pose b = connected_->GetPose();
      // Expresses the body's anchor point in the connected body's pivot frame, so the two anchors
      // coincide at rest.
      settings_.connectedAnchor = glm::inverse(b.rotation) * (world - b.position);
    } else {
      settings_.connectedAnchor = world;
    }
  }
}

void SimJoint::Attach() {
  if (attached_ || broken_ || !body_) return;
  btRigidBody& a = *body_->Native();
  // Without a connected body the joint holds to Bullet's shared fixed body, that is, to the world.
  btRigidBody& b = connected_ ? *connected_->Native() : btTypedConstraint::getFixedBody();
  constraint_ = std::make_unique<DriveConstraint>(*this, a, b);
  world_->Native().addConstraint(constraint_.get(), false);
  if (connected_ && !settings_.enableCollision) world_->filter_->AddJoined(body_->Id(), connected_->Id());
  if (connected_) world_->CleanPairs(body_->Native(), connected_->Native());
  attached_ = true;
}

void SimJoint::Detach() {
  if (!attached_) return;
  // The world holds a plain pointer to the constraint, so it is removed there before being
  // destroyed.
  world_->Native().removeConstraint(constraint_.get());
  if (connected_ && !settings_.enableCollision) world_->filter_->RemoveJoined(body_->Id(), connected_->Id());
  constraint_.reset();
  attached_ = false;
}

}  // namespace engine::physics
