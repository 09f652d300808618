#include "engine/physics/DriveSolver.h"

#include "engine/physics/DriveConstraint.h"

namespace engine::physics {

void DriveSolver::convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) {
  btSequentialImpulseConstraintSolver::convertJoints(constraints, numConstraints, info);
  int row = 0;
  for (int i = 0; i < numConstraints; ++i) {
    int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
    if (constraints[i]->getUserConstraintType() == DriveConstraint::kUserType) {
      int soft = static_cast<DriveConstraint*>(constraints[i])->SoftRows();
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
    }
    row += rows;
  }
}

}  // namespace engine::physics
