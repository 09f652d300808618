#include "engine/physics/DriveSolver.h"

#include "engine/physics/DriveConstraint.h"

namespace engine::physics {

void DriveSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
  btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, info);
  int row = 0;
  for (int i = 0; i < numConstraints; ++i) {
    int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
    if (constraints[i]->getUserConstraintType() == DriveConstraint::kUserType) {
      auto* joint = static_cast<DriveConstraint*>(constraints[i]);
      int soft = joint->SoftRows();
      for (int k = 0; k < soft && k < rows; ++k) {
        btSolverConstraint& r = m_tmpSolverNonContactConstraintPool[row + k];
        // As written by the joint: m_cfm is the row's compliance (velocity per impulse).
        btScalar compliance = r.m_cfm;
        btScalar inv = r.m_jacDiagABInv;
        if (compliance <= 0 || inv <= 0) continue;
        btScalar mass = 1 / (1 / inv + compliance);
        r.m_rhs *= mass / inv;
        r.m_jacDiagABInv = mass;
        r.m_cfm = compliance * mass;
      }
      // The hard rows (point, lock, limit) run twice the joint's iterations: the
      // extra sweeps cost only joint rows and keep driven chains together.
      for (int k = soft; k < rows; ++k) {
        btSolverConstraint& r = m_tmpSolverNonContactConstraintPool[row + k];
        r.m_overrideNumSolverIterations *= 2;
        m_maxOverrideNumSolverIterations = btMax(m_maxOverrideNumSolverIterations, r.m_overrideNumSolverIterations);
      }
      if (info.m_solverMode & SOLVER_USE_WARMSTARTING) {
        for (int k = 0; k < rows; ++k) {
          btSolverConstraint& r = m_tmpSolverNonContactConstraintPool[row + k];
          btScalar start = info.m_warmstartingFactor * joint->WarmStart(k);
          start = btMax(r.m_lowerLimit, btMin(r.m_upperLimit, start));
          if (start == 0) continue;
          r.m_appliedImpulse = start;
          btSolverBody& a = m_tmpSolverBodyPool[r.m_solverBodyIdA];
          btSolverBody& b = m_tmpSolverBodyPool[r.m_solverBodyIdB];
          a.internalApplyImpulse(r.m_contactNormal1 * a.internalGetInvMass(), r.m_angularComponentA, start);
          b.internalApplyImpulse(r.m_contactNormal2 * b.internalGetInvMass(), r.m_angularComponentB, start);
        }
      }
    }
    row += rows;
  }
}

btScalar DriveSolver::solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                                    const btContactSolverInfo& info) {
  // Rows of one constraint lie together in the pool, in the constraint's order.
  int count = m_tmpSolverNonContactConstraintPool.size();
  for (int i = 0; i < count;) {
    auto* c = static_cast<btTypedConstraint*>(m_tmpSolverNonContactConstraintPool[i].m_originalContactPoint);
    int end = i + 1;
    while (end < count && m_tmpSolverNonContactConstraintPool[end].m_originalContactPoint == c) ++end;
    if (c && c->getUserConstraintType() == DriveConstraint::kUserType) {
      static_cast<DriveConstraint*>(c)->StoreImpulses(&m_tmpSolverNonContactConstraintPool[i], end - i);
    }
    i = end;
  }
  return btSequentialImpulseConstraintSolver::solveGroupCacheFriendlyFinish(bodies, numBodies, info);
}

}  // namespace engine::physics
