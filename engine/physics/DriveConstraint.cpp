#include "engine/physics/DriveConstraint.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/BulletMath.h"
#include "engine/physics/SimBody.h"
#include "engine/physics/SimJoint.h"
#include "engine/physics/SimWorld.h"

namespace engine::physics {
namespace {

constexpr float kDeg2Rad = 0.017453292519943295f;

// Angle of a unit quaternion about its axis, in (-pi, pi], for w >= 0 forms.
float TwistAngle(const glm::quat& t) { return 2.0f * std::atan2(t.x, t.w); }

// Splits q (w >= 0) into swing * twist with the twist about x; gives the twist
// angle and the swing's rotation vector components about y and z.
void SwingTwist(glm::quat q, float out[3]) {
  if (q.w < 0.0f) q = -q;
  glm::quat twist(q.w, q.x, 0.0f, 0.0f);
  float tl = glm::length(twist);
  twist = tl > 1e-6f ? twist / tl : glm::quat(1, 0, 0, 0);
  glm::quat swing = q * glm::inverse(twist);
  if (swing.w < 0.0f) swing = -swing;
  float swingSin = std::sqrt(swing.y * swing.y + swing.z * swing.z);
  float swingAngle = 2.0f * std::atan2(swingSin, swing.w);
  out[0] = TwistAngle(twist);
  out[1] = out[2] = 0.0f;
  if (swingSin > 1e-7f) {
    out[1] = swingAngle * swing.y / swingSin;
    out[2] = swingAngle * swing.z / swingSin;
  }
}

glm::quat FromSwingTwist(const float a[3]) {
  glm::quat twist = glm::angleAxis(a[0], glm::vec3(1, 0, 0));
  float swing = std::sqrt(a[1] * a[1] + a[2] * a[2]);
  glm::quat s = swing > 1e-7f ? glm::angleAxis(swing, glm::vec3(0, a[1], a[2]) / swing) : glm::quat(1, 0, 0, 0);
  return s * twist;
}

btScalar EffectiveMass(const btRigidBody& a, const btRigidBody& b, const btVector3& axis) {
  return axis.dot(a.getInvInertiaTensorWorld() * axis) + axis.dot(b.getInvInertiaTensorWorld() * axis);
}

}  // namespace

DriveConstraint::DriveConstraint(SimJoint& joint, btRigidBody& a, btRigidBody& b)
    : btTypedConstraint(MAX_CONSTRAINT_TYPE, a, b), joint_(joint) {
  setJointFeedback(&feedback_);
}

void DriveConstraint::Prepare(btScalar dt) {
  const JointSettings& s = joint_.settings_;
  btRigidBody& A = getRigidBodyA();
  btRigidBody& B = getRigidBodyB();
  const btTransform& tA = A.getCenterOfMassTransform();
  const btTransform& tB = B.getCenterOfMassTransform();
  rowCount_ = 0;

  // Anchors: pivot frames to centre-of-mass frames.
  btVector3 pA = tA * ToBt(s.anchor - joint_.body_->CenterOfMass());
  btVector3 pB = joint_.connected_ ? tB * ToBt(s.connectedAnchor - joint_.connected_->CenterOfMass())
                                   : ToBt(s.connectedAnchor);
  leverA_ = pA - tA.getOrigin();
  leverB_ = pB - tB.getOrigin();

  glm::quat qA = ToGlm(tA.getRotation());
  glm::quat qB = joint_.connected_ ? ToGlm(tB.getRotation()) : glm::quat(1, 0, 0, 0);
  glm::quat frame = joint_.JointFrame();
  glm::quat fa = qA * frame;                          // the joint frame on the body
  glm::quat fb = qB * joint_.restRelative_ * frame;   // where it sits at rest

  // Linear axes, along the body's joint frame.
  btVector3 gap = pB - pA;
  for (int k = 0; k < 3; ++k) {
    glm::vec3 e(0.0f);
    e[k] = 1.0f;
    btVector3 axis = ToBt(fa * e);
    btScalar d = gap.dot(axis);
    switch (s.linearMotion[k]) {
      case AxisMotion::Locked: rows_[rowCount_++] = Row{kLinear, axis, d}; break;
      case AxisMotion::Limited: {
        btScalar offset = -d;  // the body's offset from the connected anchor
        if (offset > s.linearLimit) rows_[rowCount_++] = Row{kLinear, axis, d + s.linearLimit};
        else if (offset < -s.linearLimit) rows_[rowCount_++] = Row{kLinear, axis, d - s.linearLimit};
        break;
      }
      case AxisMotion::Free: break;
    }
  }
  // Angular state: q = swing * twist, twist about the primary axis.
  float angles[3];
  SwingTwist(glm::inverse(fb) * fa, angles);
  btVector3 axes[3] = {ToBt(fa * glm::vec3(1, 0, 0)), ToBt(fb * glm::vec3(0, 1, 0)),
                       ToBt(fb * glm::vec3(0, 0, 1))};
  float lo[3] = {s.lowAngularXLimit * kDeg2Rad, -s.angularYLimit * kDeg2Rad, -s.angularZLimit * kDeg2Rad};
  float hi[3] = {s.highAngularXLimit * kDeg2Rad, s.angularYLimit * kDeg2Rad, s.angularZLimit * kDeg2Rad};
  btVector3 relW = A.getAngularVelocity() - B.getAngularVelocity();
  int locked = 0;
  for (AxisMotion m : s.angularMotion) locked += m == AxisMotion::Locked;

  // Drive toward the target: the body's joint frame should reach fb * target^-1.
  // The target is first brought inside the limits, so the soft drive never
  // fights a hard limit row (the solver would take many iterations to settle).
  // Drive rows go first: the limit and point rows then have the last word.
  Row limitRows[9];
  int limitCount = 0;
  for (int k = 0; k < 3; ++k) {
    switch (s.angularMotion[k]) {
      case AxisMotion::Locked:
        limitRows[limitCount++] = Row{kAngularLock, axes[k], -angles[k]};
        break;
      case AxisMotion::Limited: {
        // A limit row only while the limit is reached or will be within the step.
        float next = angles[k] + relW.dot(axes[k]) * dt;
        if (angles[k] >= hi[k] || next > hi[k]) limitRows[limitCount++] = Row{kAngularUpper, axes[k], hi[k] - angles[k]};
        if (angles[k] <= lo[k] || next < lo[k]) limitRows[limitCount++] = Row{kAngularLower, axes[k], lo[k] - angles[k]};
        break;
      }
      case AxisMotion::Free: break;
    }
  }

  int linearCount = rowCount_;
  Row linearRows[3];
  for (int i = 0; i < linearCount; ++i) linearRows[i] = rows_[i];
  rowCount_ = 0;

  drive_ = false;
  const JointDrive& d = s.slerpDrive;
  btScalar denom = dt * d.spring + d.damper;
  if (locked < 3 && denom > 0 && d.maxForce > 0) {
    glm::quat wanted = glm::inverse(glm::normalize(s.targetRotation));
    float target[3];
    SwingTwist(wanted, target);
    bool clamped = false;
    for (int k = 0; k < 3; ++k) {
      float v = target[k];
      if (s.angularMotion[k] == AxisMotion::Locked) v = 0.0f;
      else if (s.angularMotion[k] == AxisMotion::Limited) v = std::clamp(v, std::min(lo[k], hi[k]), hi[k]);
      clamped = clamped || v != target[k];
      target[k] = v;
    }
    if (clamped) wanted = FromSwingTwist(target);
    glm::quat err = fb * wanted * glm::inverse(fa);
    if (err.w < 0.0f) err = -err;
    float sinHalf = std::sqrt(err.x * err.x + err.y * err.y + err.z * err.z);
    float angle = 2.0f * std::atan2(sinHalf, err.w);
    btVector3 basis[3];
    if (sinHalf > 1e-7f) {
      basis[0] = btVector3(err.x, err.y, err.z) / sinHalf;
      btPlaneSpace1(basis[0], basis[1], basis[2]);
    } else {
      basis[0] = btVector3(1, 0, 0);
      basis[1] = btVector3(0, 1, 0);
      basis[2] = btVector3(0, 0, 1);
    }
    driveErp_ = dt * d.spring / denom;
    driveCfm_ = 1.0f / (dt * denom);
    drive_ = true;
    btVector3 e = basis[0] * angle;
    for (int k = 0; k < 3; ++k) rows_[rowCount_++] = Row{kDrive, basis[k], e.dot(basis[k])};
  }
  for (int i = 0; i < limitCount; ++i) rows_[rowCount_++] = limitRows[i];
  for (int i = 0; i < linearCount; ++i) rows_[rowCount_++] = linearRows[i];
}

void DriveConstraint::getInfo1(btConstraintInfo1* info) {
  Prepare(joint_.world_->LastStep());
  info->m_numConstraintRows = rowCount_;
  info->nub = 0;
}

void DriveConstraint::getInfo2(btConstraintInfo2* info) {
  const JointSettings& s = joint_.settings_;
  const btRigidBody& A = getRigidBodyA();
  const btRigidBody& B = getRigidBodyB();
  const int skip = info->rowskip;
  const btScalar fps = info->fps;
  const btScalar erp = info->erp;
  const btScalar dt = 1.0f / fps;
  for (int i = 0; i < rowCount_; ++i) {
    const Row& r = rows_[i];
    btScalar* j1l = &info->m_J1linearAxis[i * skip];
    btScalar* j1a = &info->m_J1angularAxis[i * skip];
    btScalar* j2l = &info->m_J2linearAxis[i * skip];
    btScalar* j2a = &info->m_J2angularAxis[i * skip];
    btScalar& error = info->m_constraintError[i * skip];
    btScalar& cfm = info->cfm[i * skip];
    btScalar& lower = info->m_lowerLimit[i * skip];
    btScalar& upper = info->m_upperLimit[i * skip];
    if (r.kind == kLinear) {
      btVector3 ca = leverA_.cross(r.axis), cb = leverB_.cross(r.axis);
      for (int k = 0; k < 3; ++k) {
        j1l[k] = r.axis[k];
        j2l[k] = -r.axis[k];
        j1a[k] = ca[k];
        j2a[k] = -cb[k];
      }
      error = fps * erp * r.error;
      continue;
    }
    for (int k = 0; k < 3; ++k) {
      j1a[k] = r.axis[k];
      j2a[k] = -r.axis[k];
    }
    switch (r.kind) {
      case kAngularLock: error = fps * erp * r.error; break;
      case kAngularUpper:
        // Ahead of the limit the row only stops the approach; past it, it pushes back.
        error = r.error > 0 ? fps * r.error : fps * erp * r.error;
        lower = -SIMD_INFINITY;
        upper = 0;
        break;
      case kAngularLower:
        error = r.error < 0 ? fps * r.error : fps * erp * r.error;
        lower = 0;
        upper = SIMD_INFINITY;
        break;
      case kDrive: {
        // Implicit spring-damper: J v = erp/dt * e - cfm * lambda. Bullet's row cfm
        // is applied through the row's inverse effective mass, so divide by it.
        btScalar inv = EffectiveMass(A, B, r.axis);
        error = fps * driveErp_ * r.error;
        cfm = inv > 0 ? driveCfm_ / inv : 0;
        btScalar cap = s.slerpDrive.maxForce * dt;
        lower = -cap;
        upper = cap;
        break;
      }
      default: break;
    }
  }
}

}  // namespace engine::physics
