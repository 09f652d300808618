/*
 * Wraps a Bullet rigid body so that callers work with the object's pivot while Bullet works at the
 * centre of mass. Poses go in through PivotToBullet and come out through GetPose, both shifted by
 * com_, so code that changes com_ reads the pose first and places it again afterwards.
 * RebuildShape derives the compound shape, centre of mass and inertia from the colliders, then
 * hands over to UpdateMassProps, ApplyMaterialFlags and ApplyContinuous. Forces and velocities
 * given to a kinematic body are ignored, and its moves are kept in target_ instead of being
 * applied at once.
 */
#include "engine/physics/SimBody.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/ShapeBuilder.h"
#include "engine/physics/SimWorld.h"

namespace engine::physics {

SimBody::~SimBody() = default;

btTransform SimBody::PivotToBullet(const Pose& pose) const {
  btTransform t(ToBt(pose.rotation), ToBt(pose.position));
  // Offsets the origin by the rotated com_: a pivot at (0, 1, 0) without rotation and a com_ of
  // (0, 0.5, 0) give a Bullet origin of (0, 1.5, 0). GetPose subtracts the same offset.
  t.setOrigin(t * ToBt(com_));
  return t;
}

Pose SimBody::GetPose() const {
  const btTransform& t = rb_->getWorldTransform();
  Pose p;
  p.rotation = ToGlm(t.getRotation());
  p.position = ToGlm(t.getOrigin()) - p.rotation * com_;
  return p;
}

void SimBody::PlaceAt(const Pose& pose) {
  btTransform t = PivotToBullet(pose);
  rb_->setWorldTransform(t);
  // The interpolation transform moves along, so Bullet sees no motion between the old place and
  // the new one.
  rb_->setInterpolationWorldTransform(t);
  // Without a broadphase handle there is no box to refresh.
  if (world_ && rb_->getBroadphaseHandle()) world_->Native().updateSingleAabb(rb_.get());
}

void SimBody::Teleport(const Pose& pose) {
  PlaceAt(pose);
  hasTargetPosition_ = hasTargetRotation_ = false;
  // Pairs that no longer touch end at the next step, by the usual diff.
  if (world_) world_->SyncTriggers(this);
}

void SimBody::Restore(const Pose& pose) {
  Teleport(pose);
  // Setting the transform leaves Bullet's cached world inertia in the old orientation, so it is
  // computed again from the new one.
  rb_->updateInertiaTensor();
}

static_assert(sizeof(btScalar) == sizeof(float), "frames are saved as floats");

// Works on the centre of mass frame, so com_ must be the same at the read and at the restore. Row
// r, column c lands in basis[3 * r + c], for example row 1, column 2 in basis[5], which is the
// order setValue takes back.
void SimBody::ReadFrame(float basis[9], float origin[3]) const {
  const btTransform& t = rb_->getWorldTransform();
  for (int r = 0; r < 3; ++r)
    for (int c = 0; c < 3; ++c) basis[3 * r + c] = t.getBasis()[r][c];
  for (int i = 0; i < 3; ++i) origin[i] = t.getOrigin()[i];
}

void SimBody::RestoreFrame(const float basis[9], const float origin[3]) {
  btTransform t;
  t.getBasis().setValue(basis[0], basis[1], basis[2], basis[3], basis[4], basis[5], basis[6], basis[7], basis[8]);
  t.setOrigin(btVector3(origin[0], origin[1], origin[2]));
  // Written directly and not through PlaceAt, whose pivot and quaternion conversions would round
  // the values.
  rb_->setWorldTransform(t);
  rb_->setInterpolationWorldTransform(t);
  // The world inertia as the step that left this frame computed it.
  rb_->updateInertiaTensor();
  if (world_ && rb_->getBroadphaseHandle()) world_->Native().updateSingleAabb(rb_.get());
  hasTargetPosition_ = hasTargetRotation_ = false;
  if (world_) world_->SyncTriggers(this);
}

void SimBody::MovePosition(const glm::vec3& position) {
  if (!kinematic_) {
    Teleport(Pose{position, hasTargetRotation_ ? target_.rotation : Rotation()});
    return;
  }
  // The half of the target that was not asked for is filled with the present pose, so MovePosition
  // and MoveRotation can be called alone or in either order before a step.
  if (!hasTargetRotation_) target_.rotation = Rotation();
  target_.position = position;
  hasTargetPosition_ = true;
}

void SimBody::MoveRotation(const glm::quat& rotation) {
  if (!kinematic_) {
    Teleport(Pose{hasTargetPosition_ ? target_.position : Position(), glm::normalize(rotation)});
    return;
  }
  if (!hasTargetPosition_) target_.position = Position();
  target_.rotation = glm::normalize(rotation);
  hasTargetRotation_ = true;
}

glm::vec3 SimBody::Velocity() const { return ToGlm(rb_->getLinearVelocity()); }

void SimBody::SetVelocity(const glm::vec3& v) {
  if (kinematic_) return;
  rb_->setLinearVelocity(ToBt(v));
}

glm::vec3 SimBody::AngularVelocity() const { return ToGlm(rb_->getAngularVelocity()); }

void SimBody::SetAngularVelocity(const glm::vec3& w) {
  if (kinematic_) return;
  rb_->setAngularVelocity(ToBt(w));
  ClampAngular();
}

glm::vec3 SimBody::PointVelocity(const glm::vec3& worldPoint) const {
  // Bullet expects the point relative to the centre of mass and adds the spin's share: at 2 rad/s
  // about z, a point 1 m along x gains 2 m/s along y.
  return ToGlm(rb_->getVelocityInLocalPoint(ToBt(worldPoint) - rb_->getCenterOfMassPosition()));
}

bool SimBody::SetMass(float mass) {
  // Written as a negated comparison so that NaN fails too; infinity is caught by isfinite. A
  // refused value leaves the old mass in place.
  if (!(mass > 0.0f) || !std::isfinite(mass)) return false;
  mass_ = mass;
  UpdateMassProps();
  return true;
}

void SimBody::SetKinematic(bool kinematic) {
  if (kinematic == kinematic_) return;
  // Set before RebuildShape, which reads it to choose between convex and concave meshes and,
  // through UpdateMassProps, between zero and real mass.
  kinematic_ = kinematic;
  int flags = rb_->getCollisionFlags();
  if (kinematic) {
    flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb_->setLinearVelocity(btVector3(0, 0, 0));
    rb_->setAngularVelocity(btVector3(0, 0, 0));
  } else {
    flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
  }
  rb_->setCollisionFlags(flags);
  hasTargetPosition_ = hasTargetRotation_ = false;
  // Kinematic bodies may carry concave meshes, dynamic ones may not.
  Pose pose = GetPose();
  RebuildShape();
  PlaceAt(pose);
  if (world_) world_->RefreshPresence(this);
}

void SimBody::SetUseGravity(bool use) {
  useGravity_ = use;
  int flags = rb_->getFlags();
  // The flag keeps Bullet from giving the body the world's gravity when it is added to the world;
  // the body's own gravity is set explicitly below.
  if (use) flags &= ~BT_DISABLE_WORLD_GRAVITY;
  else flags |= BT_DISABLE_WORLD_GRAVITY;
  rb_->setFlags(flags);
  rb_->setGravity(use && world_ ? ToBt(world_->Gravity()) : btVector3(0, 0, 0));
}

void SimBody::SetMaxAngularVelocity(float w) {
  maxAngularVelocity_ = w < 0.0f ? 0.0f : w;
  ClampAngular();
}

void SimBody::SetSolverIterations(int n) { solverIterations_ = std::max(1, n); }

void SimBody::SetLayer(int layer) {
  // Keeps the layer within 0 to 31 by wrapping: 33 becomes 1.
  layer_ = layer & 31;
  if (world_) {
    world_->CleanPairsOf(rb_.get());
    world_->RefreshPresence(this);
  }
}

bool SimBody::FrictionAnchors() const {
  // Bullet's collision flags are the only store of this setting, so code that changes other flags
  // has to preserve this bit.
  return (rb_->getCollisionFlags() & btCollisionObject::CF_HAS_FRICTION_ANCHOR) != 0;
}

void SimBody::SetFrictionAnchors(bool on) {
  int flags = rb_->getCollisionFlags();
  if (on) flags |= btCollisionObject::CF_HAS_FRICTION_ANCHOR;
  else flags &= ~btCollisionObject::CF_HAS_FRICTION_ANCHOR;
  rb_->setCollisionFlags(flags);
}

void SimBody::SetContinuous(bool on) {
  continuous_ = on;
  ApplyContinuous();
}

// The sweep starts once a step moves the body by more than the radius of the largest sphere
// inside the shape's bounds. The swept sphere is a little smaller, so that where it first
// touches the shape itself already overlaps and the next step finds the contact (a shape
// stopped exactly touching raised no contact and stayed stuck there). Bullet's own sweep
// skips compound shapes, which all our bodies are, so the world runs it (SimWorld::Step).
void SimBody::ApplyContinuous() {
  btScalar radius = 0;
  if (continuous_ && !children_.empty()) {
    btVector3 lo, hi;
    compound_->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 half = (hi - lo) * btScalar(0.5);
    // The smallest half extent decides: bounds of 1 by 0.2 by 2 give a threshold of 0.1 and a
    // swept radius of 0.08. A body without solid colliders, or with the option off, gets zero for
    // both.
    radius = std::max(btScalar(0), std::min(half.x(), std::min(half.y(), half.z())));
  }
  sweepThreshold_ = static_cast<float>(radius);
  sweepRadius_ = 0.8f * sweepThreshold_;
}

void SimBody::SetCenterOfMass(const glm::vec3& local) {
  comExplicit_ = true;
  // Read while com_ still matches the Bullet frame. Taken after the change, the pivot would appear
  // to jump by the difference between the two centres.
  Pose pose = GetPose();
  com_ = local;
  RebuildShape();
  PlaceAt(pose);
}

void SimBody::ResetCenterOfMass() {
  comExplicit_ = false;
  Pose pose = GetPose();
  RebuildShape();
  PlaceAt(pose);
}

glm::vec3 SimBody::WorldCenterOfMass() const { return ToGlm(rb_->getCenterOfMassPosition()); }

void SimBody::AddForce(const glm::vec3& force, ForceMode mode) {
  if (kinematic_) return;
  btVector3 f = ToBt(force);
  switch (mode) {
    case ForceMode::Force: rb_->applyCentralForce(f); break;
    // Multiplying by the mass cancels Bullet's division by it: 3 m/s² on a 4 kg body becomes a
    // force of 12 N.
    case ForceMode::Acceleration: rb_->applyCentralForce(f * mass_); break;
    case ForceMode::Impulse: rb_->applyCentralImpulse(f); break;
    case ForceMode::VelocityChange: rb_->applyCentralImpulse(f * mass_); break;
  }
}

void SimBody::AddForceAtPosition(const glm::vec3& force, const glm::vec3& worldPoint,
                                 ForceMode mode) {
  if (kinematic_) return;
  btVector3 f = ToBt(force);
  btVector3 r = ToBt(worldPoint) - rb_->getCenterOfMassPosition();
  switch (mode) {
    case ForceMode::Force: rb_->applyForce(f, r); break;
    case ForceMode::Acceleration: rb_->applyForce(f * mass_, r); break;
    case ForceMode::Impulse: rb_->applyImpulse(f, r); break;
    case ForceMode::VelocityChange: rb_->applyImpulse(f * mass_, r); break;
  }
  // The impulse modes change the spin at once and may pass the limit; the force modes only
  // accumulate until the step.
  ClampAngular();
}

void SimBody::AddTorque(const glm::vec3& torque, ForceMode mode) {
  if (kinematic_) return;
  btVector3 t = ToBt(torque);
  // Mass-independent modes act as if the inertia were one in every direction
  // scaled by the body's own: the torque is turned into an angular acceleration.
  switch (mode) {
    case ForceMode::Force: rb_->applyTorque(t); break;
    case ForceMode::Acceleration:
      // Inverting the inverse world inertia gives the inertia itself, so the step's multiplication
      // by the inverse leaves t as the angular acceleration.
      rb_->applyTorque(rb_->getInvInertiaTensorWorld().inverse() * t);
      break;
    case ForceMode::Impulse: rb_->applyTorqueImpulse(t); break;
    case ForceMode::VelocityChange:
      rb_->setAngularVelocity(rb_->getAngularVelocity() + t);
      break;
  }
  ClampAngular();
}

void SimBody::ClampAngular() {
  btVector3 w = rb_->getAngularVelocity();
  btScalar len = w.length();
  // Scales the whole vector, which keeps the axis: a spin of 14 rad/s with a limit of 7 is halved.
  if (len > maxAngularVelocity_ && len > 0) rb_->setAngularVelocity(w * (maxAngularVelocity_ / len));
}

// Does not move the Bullet frame even when com_ changes, so a caller that must keep the pivot in
// place takes GetPose before and calls PlaceAt after.
void SimBody::RebuildShape() {
  bool inWorld = world_ && rb_->getBroadphaseHandle();
  // The body is out of the world while its shape and mass change, and goes back in at the end only
  // if it was in before.
  if (inWorld) world_->RemoveBodyFromWorld(this);
  children_.clear();
  for (SimCollider* c : colliders_) {
    c->childIndex_ = -1;
    if (!c->IsTrigger()) children_.push_back(c);
  }
  // Centre of mass: volume-weighted centroid of the solid colliders.
  float totalVolume = 0.0f;
  glm::vec3 centroid(0.0f);
  for (SimCollider* c : children_) {
    // The floor gives flat shapes a tiny weight and keeps totalVolume above zero whenever there is
    // a child, which the division for share relies on.
    float v = std::max(ShapeVolume(c->desc_.shape), 1e-9f);
    totalVolume += v;
    centroid += v * (c->desc_.pose.position + c->desc_.pose.rotation * ShapeCentre(c->desc_.shape));
  }
  // Volumes of 1 at x = 0 and 3 at x = 4 put the centre at x = 3. An explicit centre is left
  // alone.
  if (!comExplicit_) com_ = totalVolume > 0.0f ? centroid / totalVolume : glm::vec3(0.0f);

  compound_ = std::make_unique<btCompoundShape>(false, static_cast<int>(children_.size()));
  for (size_t i = 0; i < children_.size(); ++i) {
    SimCollider* c = children_[i];
    c->built_ = BuildShape(c->desc_.shape, !kinematic_);
    // Leads from a child shape back to its collider. The compound does not own its children;
    // built_ does.
    c->built_.shape->setUserPointer(c);
    btTransform local(ToBt(c->desc_.pose.rotation), ToBt(c->desc_.pose.position - com_));
    compound_->addChildShape(local, c->built_.shape.get());
    c->childIndex_ = static_cast<int>(i);
  }
  if (children_.empty()) {
    if (!empty_) empty_ = std::make_unique<btEmptyShape>();
    rb_->setCollisionShape(empty_.get());
  } else {
    rb_->setCollisionShape(compound_.get());
  }

  // Inertia about the centre of mass, diagonal in the pivot's axes.
  glm::mat3 inertia(0.0f);
  for (SimCollider* c : children_) {
    float share = std::max(ShapeVolume(c->desc_.shape), 1e-9f) / totalVolume;
    glm::mat3 r = glm::mat3_cast(c->desc_.pose.rotation);
    glm::vec3 unit = UnitInertia(c->desc_.shape);
    glm::mat3 own = r * glm::mat3(glm::vec3(unit.x, 0, 0), glm::vec3(0, unit.y, 0),
                                  glm::vec3(0, 0, unit.z)) * glm::transpose(r);
    glm::vec3 d = c->desc_.pose.position + c->desc_.pose.rotation * ShapeCentre(c->desc_.shape) - com_;
    // Parallel axis theorem for unit mass: an offset d of (2, 0, 0) adds nothing about x and 4
    // about y and z.
    glm::mat3 shift = glm::mat3(glm::dot(d, d)) - glm::outerProduct(d, d);
    inertia += share * (own + shift);
  }
  // This is inertia per unit mass, scaled in UpdateMassProps. The floor matters because Bullet
  // reads a zero component as infinite inertia and would lock that axis.
  inertia_ = children_.empty() ? glm::vec3(1.0f)
                               : glm::max(glm::vec3(inertia[0][0], inertia[1][1], inertia[2][2]),
                                          glm::vec3(1e-6f));
  UpdateMassProps();
  ApplyMaterialFlags();
  ApplyContinuous();
  if (inWorld) world_->AddBodyToWorld(this);
}

void SimBody::UpdateMassProps() {
  if (kinematic_) {
    rb_->setMassProps(0, btVector3(0, 0, 0));
  } else {
    glm::vec3 i = children_.empty() ? inertia_ : inertia_ * mass_;
    rb_->setMassProps(mass_, ToBt(i));
  }
  // setMassProps stores only the local inverse inertia; this turns it into world space for the
  // solver.
  rb_->updateInertiaTensor();
  rb_->setGravity(useGravity_ && world_ ? ToBt(world_->Gravity()) : btVector3(0, 0, 0));
}

void SimBody::ApplyMaterialFlags() {
  // The flag makes Bullet call the global contact-added callback for this body's new contacts.
  rb_->setCollisionFlags(rb_->getCollisionFlags() | btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
}

}  // namespace engine::physics
