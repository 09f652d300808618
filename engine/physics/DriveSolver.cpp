#include "engine/physics/DriveSolver.h"

#include <climits>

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

btScalar DriveSolver::solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies,
                                                   btPersistentManifold** manifolds, int numManifolds,
                                                   btTypedConstraint** constraints, int numConstraints,
                                                   const btContactSolverInfo& info, btIDebugDraw* draw) {
  btScalar result = btSequentialImpulseConstraintSolver::solveGroupCacheFriendlySetup(
      bodies, numBodies, manifolds, numManifolds, constraints, numConstraints, info, draw);
  plain_ = !(info.m_solverMode & (SOLVER_RANDMIZE_ORDER | SOLVER_INTERLEAVE_CONTACT_AND_FRICTION_CONSTRAINTS)) &&
           info.m_leastSquaresResidualThreshold <= 0 && m_tmpSolverContactRollingFrictionConstraintPool.size() == 0;
  for (int i = 0; plain_ && i < numConstraints; ++i)
    plain_ = constraints[i]->getUserConstraintType() == DriveConstraint::kUserType;
  const btVector3 one(1, 1, 1);
  for (int i = 0; plain_ && i < m_tmpSolverBodyPool.size(); ++i) {
    const btSolverBody& b = m_tmpSolverBodyPool[i];
    plain_ = b.m_linearFactor == one && b.m_angularFactor == one;
  }
  if (plain_) {
    dueRows_.resize(m_orderNonContactConstraintPool.size());
    for (int j = 0; j < dueRows_.size(); ++j) dueRows_[j] = m_orderNonContactConstraintPool[j];
    nextCut_ = 0;  // the first sweep sorts out rows with no sweep at all
    PrepareRows(m_tmpSolverNonContactConstraintPool, jointRows_);
    PrepareRows(m_tmpSolverContactConstraintPool, contactRows_);
    PrepareRows(m_tmpSolverContactFrictionConstraintPool, frictionRows_);
  }
  return result;
}

void DriveSolver::PrepareRows(const btAlignedObjectArray<btSolverConstraint>& rows,
                              btAlignedObjectArray<RowConstants>& out) {
  out.resizeNoInitialize(rows.size());
  for (int i = 0; i < rows.size(); ++i) {
    const btSolverConstraint& c = rows[i];
    out[i].linearA = c.m_contactNormal1 * m_tmpSolverBodyPool[c.m_solverBodyIdA].internalGetInvMass();
    out[i].linearB = c.m_contactNormal2 * m_tmpSolverBodyPool[c.m_solverBodyIdB].internalGetInvMass();
    out[i].inverseDiagonal = 1. / c.m_jacDiagABInv;
  }
}

// Bullet's sequential impulse step for one row (its scalar form), with a lower
// limit only or both limits; the factors of 1 left out, which changes no bit.
inline btScalar DriveSolver::SolveRow(btSolverConstraint& c, const RowConstants& k, bool upperLimit) {
  btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
  btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
  btScalar delta = c.m_rhs - btScalar(c.m_appliedImpulse) * c.m_cfm;
  const btScalar dotA = c.m_contactNormal1.dot(a.internalGetDeltaLinearVelocity()) +
                        c.m_relpos1CrossNormal.dot(a.internalGetDeltaAngularVelocity());
  const btScalar dotB = c.m_contactNormal2.dot(b.internalGetDeltaLinearVelocity()) +
                        c.m_relpos2CrossNormal.dot(b.internalGetDeltaAngularVelocity());
  delta -= dotA * c.m_jacDiagABInv;
  delta -= dotB * c.m_jacDiagABInv;
  const btScalar sum = btScalar(c.m_appliedImpulse) + delta;
  if (sum < c.m_lowerLimit) {
    delta = c.m_lowerLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_lowerLimit;
  } else if (upperLimit && sum > c.m_upperLimit) {
    delta = c.m_upperLimit - c.m_appliedImpulse;
    c.m_appliedImpulse = c.m_upperLimit;
  } else {
    c.m_appliedImpulse = sum;
  }
  if (a.m_originalBody) {
    a.internalGetDeltaLinearVelocity() += k.linearA * delta;
    a.internalGetDeltaAngularVelocity() += c.m_angularComponentA * btVector3(delta, delta, delta);
  }
  if (b.m_originalBody) {
    b.internalGetDeltaLinearVelocity() += k.linearB * delta;
    b.internalGetDeltaAngularVelocity() += c.m_angularComponentB * btVector3(delta, delta, delta);
  }
  const btScalar residual = static_cast<btScalar>(delta * k.inverseDiagonal);
  return residual * residual;
}

btScalar DriveSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                           btPersistentManifold** manifolds, int numManifolds,
                                           btTypedConstraint** constraints, int numConstraints,
                                           const btContactSolverInfo& info, btIDebugDraw* draw) {
  if (!plain_) {
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds,
                                                                     numManifolds, constraints, numConstraints, info,
                                                                     draw);
  }
  // The joint rows still due, in their order: rows past their count leave the list
  // at the sweep where Bullet starts skipping them.
  if (iteration >= nextCut_) {
    int kept = 0;
    nextCut_ = INT_MAX;
    for (int j = 0; j < dueRows_.size(); ++j) {
      const int due = m_tmpSolverNonContactConstraintPool[dueRows_[j]].m_overrideNumSolverIterations;
      if (iteration >= due) continue;
      dueRows_[kept++] = dueRows_[j];
      nextCut_ = btMin(nextCut_, due);
    }
    dueRows_.resize(kept);
  }
  btScalar residual = 0;
  for (int j = 0; j < dueRows_.size(); ++j) {
    const int i = dueRows_[j];
    residual = btMax(residual, SolveRow(m_tmpSolverNonContactConstraintPool[i], jointRows_[i], true));
  }
  if (iteration < info.m_numIterations) {
    for (int j = 0; j < m_tmpSolverContactConstraintPool.size(); ++j) {
      const int i = m_orderTmpConstraintPool[j];
      residual = btMax(residual, SolveRow(m_tmpSolverContactConstraintPool[i], contactRows_[i], false));
    }
    for (int j = 0; j < m_tmpSolverContactFrictionConstraintPool.size(); ++j) {
      const int i = m_orderFrictionConstraintPool[j];
      btSolverConstraint& f = m_tmpSolverContactFrictionConstraintPool[i];
      const btScalar total = m_tmpSolverContactConstraintPool[f.m_frictionIndex].m_appliedImpulse;
      if (total > btScalar(0)) {
        f.m_lowerLimit = -(f.m_friction * total);
        f.m_upperLimit = f.m_friction * total;
        residual = btMax(residual, SolveRow(f, frictionRows_[i], true));
      }
    }
  }
  return residual;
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
