#pragma once
// The solver rows of a configurable joint, as a Bullet constraint of our own:
// point rows for locked linear axes, limit rows only while a limit is reached
// (or will be within the step), and a soft angular drive toward the target
// rotation whose ERP and CFM come from spring, damper and step, so that a
// stiff drive is an implicit spring and stays stable at a large step. The
// drive's impulse per row is capped by its maximum force times the step.

#include <btBulletDynamicsCommon.h>
#include <BulletDynamics/ConstraintSolver/btSolverConstraint.h>

namespace engine::physics {

class SimJoint;

class DriveConstraint : public btTypedConstraint {
 public:
  // Marks our constraints for DriveSolver.
  static constexpr int kUserType = 0x5d71;

  DriveConstraint(SimJoint& joint, btRigidBody& a, btRigidBody& b);
  // The leading rows that are soft (the drive), 0 without a drive.
  int SoftRows() const { return drive_ ? 3 : 0; }

  void getInfo1(btConstraintInfo1* info) override;
  void getInfo2(btConstraintInfo2* info) override;
  void setParam(int, btScalar, int) override {}
  btScalar getParam(int, int) const override { return 0; }

  // Warm starting: the impulse a row of the present solve starts from (taken
  // from the last solve along the row's axis), and the store after a solve.
  btScalar WarmStart(int row) const;
  void StoreImpulses(const btSolverConstraint* rows, int count);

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
  // Last solve's impulses as world vectors (point rows, angular lock and limit rows).
  btVector3 warmLinear_{0, 0, 0};
  btVector3 warmAngular_{0, 0, 0};
};

}  // namespace engine::physics
