#include "engine/physics/DriveSolver.h"

#include <emmintrin.h>

#include <climits>
#include <cmath>
#include <utility>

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
      if (blockSweeps > 0) {
        for (int k = 0; k < rows; ++k) {
          btSolverConstraint& r = m_tmpSolverNonContactConstraintPool[row + k];
          if (k < soft && softSweeps > 0) r.m_overrideNumSolverIterations = softSweeps;
          if (k >= soft || blockDrives) r.m_overrideNumSolverIterations = blockSweeps;
        }
      } else {
        for (int k = soft; k < rows; ++k) {
          btSolverConstraint& r = m_tmpSolverNonContactConstraintPool[row + k];
          r.m_overrideNumSolverIterations *= 2;
          m_maxOverrideNumSolverIterations = btMax(m_maxOverrideNumSolverIterations, r.m_overrideNumSolverIterations);
        }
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
    blocks_.resize(0);
    inBlock_.resize(m_tmpSolverNonContactConstraintPool.size());
    for (int i = 0; i < inBlock_.size(); ++i) inBlock_[i] = 0;
    if (blockSweeps > 0) {
      PrepareBlocks(constraints, numConstraints);
      m_maxOverrideNumSolverIterations = 0;
      for (int i = 0; i < m_tmpSolverNonContactConstraintPool.size(); ++i)
        m_maxOverrideNumSolverIterations = btMax(m_maxOverrideNumSolverIterations,
                                                 m_tmpSolverNonContactConstraintPool[i].m_overrideNumSolverIterations);
    }
    dueRows_.resize(0);
    for (int j = 0; j < m_orderNonContactConstraintPool.size(); ++j)
      if (!inBlock_[m_orderNonContactConstraintPool[j]]) dueRows_.push_back(m_orderNonContactConstraintPool[j]);
    nextCut_ = 0;  // the first sweep sorts out rows with no sweep at all
    if (blockSweeps > 0) {
      PrepareRows(m_tmpSolverNonContactConstraintPool, jointRows_);
      PrepareRows(m_tmpSolverContactConstraintPool, contactRows_);
      PrepareRows(m_tmpSolverContactFrictionConstraintPool, frictionRows_);
    } else {
      PackRows(m_tmpSolverNonContactConstraintPool, packedJoints_);
      PackRows(m_tmpSolverContactConstraintPool, packedContacts_);
      PackRows(m_tmpSolverContactFrictionConstraintPool, packedFriction_);
    }
  }
  packed_ = false;
  return result;
}

void DriveSolver::PrepareBlocks(btTypedConstraint** constraints, int numConstraints) {
  int row = 0;
  for (int i = 0; i < numConstraints; ++i) {
    const int rows = m_tmpConstraintSizesPool[i].m_numConstraintRows;
    auto* joint = static_cast<DriveConstraint*>(constraints[i]);
    const int soft = blockDrives ? 0 : btMin(joint->SoftRows(), rows);
    const int n = rows - soft;
    if (n >= 2 && n <= kMaxBlock) {
      Block b;
      b.first = row + soft;
      b.count = n;
      // K = J M^-1 J^T over the block's rows, and C the rows' own compliance.
      double k[kMaxBlock * kMaxBlock], inv[kMaxBlock * kMaxBlock];
      for (int r = 0; r < n; ++r) {
        const btSolverConstraint& cr = m_tmpSolverNonContactConstraintPool[b.first + r];
        for (int c = 0; c < n; ++c) {
          const btSolverConstraint& cc = m_tmpSolverNonContactConstraintPool[b.first + c];
          const btSolverBody& A = m_tmpSolverBodyPool[cc.m_solverBodyIdA];
          const btSolverBody& B = m_tmpSolverBodyPool[cc.m_solverBodyIdB];
          double v = 0;
          if (A.m_originalBody)
            v += cr.m_contactNormal1.dot(cc.m_contactNormal1 * A.internalGetInvMass()) +
                 cr.m_relpos1CrossNormal.dot(cc.m_angularComponentA);
          if (B.m_originalBody)
            v += cr.m_contactNormal2.dot(cc.m_contactNormal2 * B.internalGetInvMass()) +
                 cr.m_relpos2CrossNormal.dot(cc.m_angularComponentB);
          k[r * n + c] = v;
        }
        k[r * n + r] += cr.m_cfm / cr.m_jacDiagABInv;
      }
      for (int j = 0; j < n * n; ++j) b.matrix[j] = k[j];
      // Gauss-Jordan with partial pivoting; a singular block stays row by row.
      for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) inv[r * n + c] = r == c;
      bool ok = true;
      for (int c = 0; c < n && ok; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
          if (std::fabs(k[r * n + c]) > std::fabs(k[p * n + c])) p = r;
        if (std::fabs(k[p * n + c]) < 1e-12) {
          ok = false;
          break;
        }
        for (int j = 0; j < n; ++j) {
          std::swap(k[c * n + j], k[p * n + j]);
          std::swap(inv[c * n + j], inv[p * n + j]);
        }
        const double d = 1 / k[c * n + c];
        for (int j = 0; j < n; ++j) {
          k[c * n + j] *= d;
          inv[c * n + j] *= d;
        }
        for (int r = 0; r < n; ++r) {
          if (r == c) continue;
          const double f = k[r * n + c];
          if (f == 0) continue;
          for (int j = 0; j < n; ++j) {
            k[r * n + j] -= f * k[c * n + j];
            inv[r * n + j] -= f * inv[c * n + j];
          }
        }
      }
      if (ok) {
        for (int j = 0; j < n * n; ++j) b.inverse[j] = inv[j];
        for (int r = 0; r < n; ++r) inBlock_[b.first + r] = 1;
        blocks_.push_back(b);
      }
    }
    row += rows;
  }
}

// One block Gauss-Seidel step: the impulses that meet every row of the block at once
// (given the others' current velocities); rows taken past a limit are held at it and
// the block's other rows solved again with them held.
btScalar DriveSolver::SolveBlock(const Block& block) {
  const int n = block.count;
  double residual[kMaxBlock], delta[kMaxBlock];
  for (int r = 0; r < n; ++r) {
    const btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[block.first + r];
    btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
    btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
    const double jv = c.m_contactNormal1.dot(a.internalGetDeltaLinearVelocity()) +
                      c.m_relpos1CrossNormal.dot(a.internalGetDeltaAngularVelocity()) +
                      c.m_contactNormal2.dot(b.internalGetDeltaLinearVelocity()) +
                      c.m_relpos2CrossNormal.dot(b.internalGetDeltaAngularVelocity());
    // The row's scalar form is jacDiagABInv * (this); its rhs and cfm carry that factor.
    residual[r] = (c.m_rhs - double(c.m_appliedImpulse) * c.m_cfm) / c.m_jacDiagABInv - jv;
  }
  for (int r = 0; r < n; ++r) {
    double d = 0;
    for (int j = 0; j < n; ++j) d += block.inverse[r * n + j] * residual[j];
    delta[r] = d;
  }
  bool held[kMaxBlock] = {};
  for (int pass = 0; pass < n; ++pass) {
    bool any = false;
    for (int r = 0; r < n; ++r) {
      if (held[r]) continue;
      const btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[block.first + r];
      const double sum = c.m_appliedImpulse + delta[r];
      if (sum < c.m_lowerLimit) delta[r] = c.m_lowerLimit - double(c.m_appliedImpulse), held[r] = any = true;
      else if (sum > c.m_upperLimit) delta[r] = c.m_upperLimit - double(c.m_appliedImpulse), held[r] = any = true;
    }
    if (!any) break;
    int freeRows[kMaxBlock], m = 0;
    for (int r = 0; r < n; ++r)
      if (!held[r]) freeRows[m++] = r;
    if (m == 0) break;
    double a[kMaxBlock * (kMaxBlock + 1)];
    for (int i = 0; i < m; ++i) {
      double rhs = residual[freeRows[i]];
      for (int r = 0; r < n; ++r)
        if (held[r]) rhs -= block.matrix[freeRows[i] * n + r] * delta[r];
      for (int j = 0; j < m; ++j) a[i * (m + 1) + j] = block.matrix[freeRows[i] * n + freeRows[j]];
      a[i * (m + 1) + m] = rhs;
    }
    bool ok = true;
    for (int c = 0; c < m && ok; ++c) {
      int p = c;
      for (int r = c + 1; r < m; ++r)
        if (std::fabs(a[r * (m + 1) + c]) > std::fabs(a[p * (m + 1) + c])) p = r;
      if (std::fabs(a[p * (m + 1) + c]) < 1e-12) ok = false;
      if (!ok) break;
      for (int j = 0; j <= m; ++j) std::swap(a[c * (m + 1) + j], a[p * (m + 1) + j]);
      for (int r = c + 1; r < m; ++r) {
        const double f = a[r * (m + 1) + c] / a[c * (m + 1) + c];
        for (int j = c; j <= m; ++j) a[r * (m + 1) + j] -= f * a[c * (m + 1) + j];
      }
    }
    if (!ok) break;
    for (int i = m - 1; i >= 0; --i) {
      double v = a[i * (m + 1) + m];
      for (int j = i + 1; j < m; ++j) v -= a[i * (m + 1) + j] * delta[freeRows[j]];
      delta[freeRows[i]] = v / a[i * (m + 1) + i];
    }
  }
  btScalar largest = 0;  // as a row's solve: the largest squared impulse change
  for (int r = 0; r < n; ++r) {
    btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[block.first + r];
    const double sum = btMax<double>(c.m_lowerLimit, btMin<double>(c.m_upperLimit, c.m_appliedImpulse + delta[r]));
    const btScalar applied = btScalar(sum - c.m_appliedImpulse);
    c.m_appliedImpulse = btScalar(sum);
    const btScalar change = static_cast<btScalar>(applied / c.m_jacDiagABInv);
    largest = btMax(largest, change * change);
    if (applied == 0) continue;
    btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
    btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
    if (a.m_originalBody) {
      a.internalGetDeltaLinearVelocity() += c.m_contactNormal1 * (a.internalGetInvMass() * applied);
      a.internalGetDeltaAngularVelocity() += c.m_angularComponentA * applied;
    }
    if (b.m_originalBody) {
      b.internalGetDeltaLinearVelocity() += c.m_contactNormal2 * (b.internalGetInvMass() * applied);
      b.internalGetDeltaAngularVelocity() += c.m_angularComponentB * applied;
    }
  }
  return largest;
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

void DriveSolver::PackRows(const btAlignedObjectArray<btSolverConstraint>& rows, btAlignedObjectArray<PackedRow>& out) {
  out.resizeNoInitialize(rows.size());
  auto lanes = [](const btVector3& a, const btVector3& b, const btVector3& c, const btVector3& d, int k) {
    return _mm_setr_ps(a[k], b[k], c[k], d[k]);
  };
  for (int i = 0; i < rows.size(); ++i) {
    const btSolverConstraint& c = rows[i];
    const btSolverBody& a = m_tmpSolverBodyPool[c.m_solverBodyIdA];
    const btSolverBody& b = m_tmpSolverBodyPool[c.m_solverBodyIdB];
    const btVector3 linearA = c.m_contactNormal1 * a.internalGetInvMass();
    const btVector3 linearB = c.m_contactNormal2 * b.internalGetInvMass();
    PackedRow& r = out[i];
    r.jx = lanes(c.m_contactNormal1, c.m_relpos1CrossNormal, c.m_contactNormal2, c.m_relpos2CrossNormal, 0);
    r.jy = lanes(c.m_contactNormal1, c.m_relpos1CrossNormal, c.m_contactNormal2, c.m_relpos2CrossNormal, 1);
    r.jz = lanes(c.m_contactNormal1, c.m_relpos1CrossNormal, c.m_contactNormal2, c.m_relpos2CrossNormal, 2);
    r.ux = lanes(linearA, c.m_angularComponentA, linearB, c.m_angularComponentB, 0);
    r.uy = lanes(linearA, c.m_angularComponentA, linearB, c.m_angularComponentB, 1);
    r.uz = lanes(linearA, c.m_angularComponentA, linearB, c.m_angularComponentB, 2);
    r.rhs = c.m_rhs;
    r.cfm = c.m_cfm;
    r.jacDiagABInv = c.m_jacDiagABInv;
    r.lowerLimit = c.m_lowerLimit;
    r.upperLimit = c.m_upperLimit;
    r.appliedImpulse = c.m_appliedImpulse;
    const int spare = 8 * m_tmpSolverBodyPool.size();
    r.readA = 8 * c.m_solverBodyIdA;
    r.readB = 8 * c.m_solverBodyIdB;
    r.writeA = a.m_originalBody ? r.readA : spare;
    r.writeB = b.m_originalBody ? r.readB : spare;
    r.friction = c.m_friction;
    r.contact = c.m_frictionIndex;
  }
}

void DriveSolver::UnpackRows(const btAlignedObjectArray<PackedRow>& rows, btAlignedObjectArray<btSolverConstraint>& out) {
  for (int i = 0; i < rows.size(); ++i) {
    out[i].m_appliedImpulse = rows[i].appliedImpulse;
    out[i].m_lowerLimit = rows[i].lowerLimit;
    out[i].m_upperLimit = rows[i].upperLimit;
  }
}

void DriveSolver::GatherVelocities() {
  velocities_.resizeNoInitialize(8 * (m_tmpSolverBodyPool.size() + 1));  // and the spare slot
  for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
    const btSolverBody& b = m_tmpSolverBodyPool[i];
    float* v = &velocities_[8 * i];
    for (int k = 0; k < 3; ++k) {
      v[2 * k] = b.m_deltaLinearVelocity[k];
      v[2 * k + 1] = b.m_deltaAngularVelocity[k];
    }
    v[6] = v[7] = 0;
  }
}

void DriveSolver::ScatterVelocities() {
  for (int i = 0; i < m_tmpSolverBodyPool.size(); ++i) {
    btSolverBody& b = m_tmpSolverBodyPool[i];
    if (!b.m_originalBody) continue;  // never moved by a row
    const float* v = &velocities_[8 * i];
    b.m_deltaLinearVelocity.setValue(v[0], v[2], v[4]);
    b.m_deltaAngularVelocity.setValue(v[1], v[3], v[5]);
  }
}

// SolveRow on a packed row, the same operations in the same order (so the same bits):
// each component of the four dot products is one lane of a product, and the lanes are
// added as the scalar dots add them, x + y, then z; each velocity component gets the
// row's factor times the impulse, as before.
template <bool kUpperLimit>
inline btScalar DriveSolver::SolvePacked(PackedRow& r, float* velocities) {
  const float* a = velocities + r.readA;
  const float* b = velocities + r.readB;
  auto load = [](const float* low, const float* high) {
    const __m128 l = _mm_castsi128_ps(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(low)));
    return _mm_loadh_pi(l, reinterpret_cast<const __m64*>(high));
  };
  __m128 vx = load(a, b), vy = load(a + 2, b + 2), vz = load(a + 4, b + 4);
  // [normal1 . linear A, arm1 . angular A, normal2 . linear B, arm2 . angular B]
  const __m128 dots = _mm_add_ps(_mm_add_ps(_mm_mul_ps(r.jx, vx), _mm_mul_ps(r.jy, vy)), _mm_mul_ps(r.jz, vz));
  const __m128 sides = _mm_add_ps(dots, _mm_shuffle_ps(dots, dots, _MM_SHUFFLE(2, 3, 0, 1)));
  const float dotA = _mm_cvtss_f32(sides);
  const float dotB = _mm_cvtss_f32(_mm_movehl_ps(sides, sides));
  float delta = r.rhs - r.appliedImpulse * r.cfm;
  delta -= dotA * r.jacDiagABInv;
  delta -= dotB * r.jacDiagABInv;
  const float sum = r.appliedImpulse + delta;
  if (sum < r.lowerLimit) {
    delta = r.lowerLimit - r.appliedImpulse;
    r.appliedImpulse = r.lowerLimit;
  } else if (kUpperLimit && sum > r.upperLimit) {
    delta = r.upperLimit - r.appliedImpulse;
    r.appliedImpulse = r.upperLimit;
  } else {
    r.appliedImpulse = sum;
  }
  const __m128 d = _mm_set1_ps(delta);
  vx = _mm_add_ps(vx, _mm_mul_ps(r.ux, d));
  vy = _mm_add_ps(vy, _mm_mul_ps(r.uy, d));
  vz = _mm_add_ps(vz, _mm_mul_ps(r.uz, d));
  float* writeA = velocities + r.writeA;
  float* writeB = velocities + r.writeB;
  _mm_storel_pi(reinterpret_cast<__m64*>(writeA), vx);
  _mm_storel_pi(reinterpret_cast<__m64*>(writeA + 2), vy);
  _mm_storel_pi(reinterpret_cast<__m64*>(writeA + 4), vz);
  _mm_storeh_pi(reinterpret_cast<__m64*>(writeB), vx);
  _mm_storeh_pi(reinterpret_cast<__m64*>(writeB + 2), vy);
  _mm_storeh_pi(reinterpret_cast<__m64*>(writeB + 4), vz);
  // The sweep's residual only decides Bullet's early exit, which our worlds take at a
  // residual of 0 (the threshold the plain sweep requires): after a sweep that changed no
  // impulse at all. So the square of the change itself, not of the change scaled by the
  // row's diagonal: zero exactly when that is, but for changes so small (under about
  // 1e-20 on every row) that the scaled square underflows.
  return delta * delta;
}

// Built for processors with AVX too, chosen when the program loads: its three-operand
// forms of the same operations save the register copies (the results are the same).
// Under ThreadSanitizer the loader's choice would run instrumented code before the
// sanitizer has started, so that build keeps the one plain form.
#if defined(__SANITIZE_THREAD__)
#define STRIDEON_SWEEP_CLONES
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define STRIDEON_SWEEP_CLONES
#endif
#endif
#ifndef STRIDEON_SWEEP_CLONES
#define STRIDEON_SWEEP_CLONES __attribute__((target_clones("avx", "default")))
#endif
STRIDEON_SWEEP_CLONES btScalar DriveSolver::SweepJointRows(PackedRow* rows,
                                                                                    const int* order, int count,
                                                                                    float* velocities) {
  btScalar residual = 0;
  for (int j = 0; j < count; ++j) residual = btMax(residual, SolvePacked<true>(rows[order[j]], velocities));
  return residual;
}

// A row's solve reads and writes only its two bodies' velocities, so rows on separate
// bodies may change places freely: as long as the rows on each body keep their order,
// every row sees the very velocities it saw in order and the sweep's results stay the
// same to the bit. The rows of a joint, and of the joints along a limb, follow one
// another through their shared bodies, each row waiting on the last one's result. Here
// each row gets its depth (one more than the deepest earlier row on either of its
// bodies) and the sweep takes the rows by depth, in their first order within a depth:
// rows of one depth share no body, so the processor works on separate limbs' rows at
// once, and each body's rows still come in their order.
void DriveSolver::Interleave() {
  const int n = dueRows_.size();
  if (!interleave) {
    sweepRows_ = dueRows_;
    return;
  }
  depthOnBody_.resize(0);
  depthOnBody_.resize(m_tmpSolverBodyPool.size(), 0);
  depths_.resizeNoInitialize(n);
  int deepest = 0;
  for (int p = 0; p < n; ++p) {
    const btSolverConstraint& c = m_tmpSolverNonContactConstraintPool[dueRows_[p]];
    // A body the solver never moves (static, or the shared fixed body) orders nothing.
    const bool movesA = m_tmpSolverBodyPool[c.m_solverBodyIdA].m_originalBody != nullptr;
    const bool movesB = m_tmpSolverBodyPool[c.m_solverBodyIdB].m_originalBody != nullptr;
    int depth = 1;
    if (movesA) depth = btMax(depth, depthOnBody_[c.m_solverBodyIdA] + 1);
    if (movesB) depth = btMax(depth, depthOnBody_[c.m_solverBodyIdB] + 1);
    if (movesA) depthOnBody_[c.m_solverBodyIdA] = depth;
    if (movesB) depthOnBody_[c.m_solverBodyIdB] = depth;
    depths_[p] = depth;
    deepest = btMax(deepest, depth);
  }
  // A counting sort by depth, stable.
  firstOfDepth_.resize(0);
  firstOfDepth_.resize(deepest + 2, 0);
  for (int p = 0; p < n; ++p) ++firstOfDepth_[depths_[p] + 1];
  for (int d = 1; d <= deepest + 1; ++d) firstOfDepth_[d] += firstOfDepth_[d - 1];
  sweepRows_.resizeNoInitialize(n);
  for (int p = 0; p < n; ++p) sweepRows_[firstOfDepth_[depths_[p]]++] = dueRows_[p];
}

btScalar DriveSolver::solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                           btPersistentManifold** manifolds, int numManifolds,
                                           btTypedConstraint** constraints, int numConstraints,
                                           const btContactSolverInfo& info, btIDebugDraw* draw) {
  if (!plain_ || bulletSweep) {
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
    Interleave();
  }
  btScalar residual = 0;
  if (blockSweeps == 0) {
    if (!packed_) {
      GatherVelocities();
      packed_ = true;
    }
    // Every array in locals: the stores to the velocities may alias anything.
    float* const velocities = &velocities_[0];
    {
      PackedRow* const rows = packedJoints_.size() ? &packedJoints_[0] : nullptr;
      const int* const order = sweepRows_.size() ? &sweepRows_[0] : nullptr;
      const int count = sweepRows_.size();
      residual = SweepJointRows(rows, order, count, velocities);
    }
    if (iteration < info.m_numIterations && packedContacts_.size()) {
      PackedRow* const contacts = &packedContacts_[0];
      const int* const order = &m_orderTmpConstraintPool[0];
      const int count = packedContacts_.size();
      for (int j = 0; j < count; ++j) residual = btMax(residual, SolvePacked<false>(contacts[order[j]], velocities));
      PackedRow* const friction = packedFriction_.size() ? &packedFriction_[0] : nullptr;
      const int* const frictionOrder = packedFriction_.size() ? &m_orderFrictionConstraintPool[0] : nullptr;
      const int frictionCount = packedFriction_.size();
      for (int j = 0; j < frictionCount; ++j) {
        PackedRow& f = friction[frictionOrder[j]];
        const btScalar total = contacts[f.contact].appliedImpulse;
        if (total > btScalar(0)) {
          f.lowerLimit = -(f.friction * total);
          f.upperLimit = f.friction * total;
          residual = btMax(residual, SolvePacked<true>(f, velocities));
        }
      }
    }
    return residual;
  }
  if (iteration < blockSweeps)
    for (int j = 0; j < blocks_.size(); ++j) residual = btMax(residual, SolveBlock(blocks_[j]));
  for (int j = 0; j < sweepRows_.size(); ++j) {
    const int i = sweepRows_[j];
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
  if (packed_) {
    ScatterVelocities();
    UnpackRows(packedJoints_, m_tmpSolverNonContactConstraintPool);
    UnpackRows(packedContacts_, m_tmpSolverContactConstraintPool);
    UnpackRows(packedFriction_, m_tmpSolverContactFrictionConstraintPool);
    packed_ = false;
  }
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
