#pragma once
// The solver rows of a configurable joint, as a Bullet constraint of our own:
// point rows for locked linear axes, limit rows only while a limit is reached
// (or will be within the step), and a soft angular drive toward the target
// rotation whose ERP and CFM come from spring, damper and step, so that a
// stiff drive is an implicit spring and stays stable at a large step. The
// drive's impulse per row is capped by its maximum force times the step.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class SimJoint;

class DriveConstraint : public btTypedConstraint {
 public:
  DriveConstraint(SimJoint& joint, btRigidBody& a, btRigidBody& b);

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

  // Lever arm from the body's centre of mass to the anchor, as of the last solve.
  const btVector3& LeverA() const { return leverA_; }
  btJointFeedback& Feedback() { return feedback_; }

 private:
  enum RowKind { kLinear, kAngularLock, kAngularLower, kAngularUpper, kDrive };
  struct Row {
    RowKind kind;
    btVector3 axis;
    btScalar error;  // position error along the axis (m or rad)
  };
  void Prepare(btScalar dt);

  SimJoint& joint_;
  btJointFeedback feedback_;
  btVector3 leverA_{0, 0, 0};
  btVector3 leverB_{0, 0, 0};
  Row rows_[12];
  int rowCount_ = 0;
  btScalar driveErp_ = 0;
  btScalar driveCfm_ = 0;
  bool drive_ = false;
};

}  // namespace engine::physics
