#pragma once
// Bullet's sequential impulse solver with proper soft rows for our joint drives.
//
// Bullet leaves a joint row's constraint force mixing out of the row's
// effective mass, so a soft row converges with ratio cfm * m_eff per iteration
// and diverges once that passes 1 (a weak drive on a heavy body). Rows that our
// DriveConstraint marks as soft are rewritten after set-up into the usual form
// (effective mass 1 / (1/m_eff + cfm)), which converges for any stiffness.
//
// Our joints' point, lock and limit rows are also warm-started from the last
// step's impulses (as Bullet does for contacts) and run twice the joint's
// iteration count, so that long chains hold together.

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class DriveSolver : public btSequentialImpulseConstraintSolver {
 protected:
  void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                         const btContactSolverInfo& info) override;
};

}  // namespace engine::physics
