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
//
// An iteration over the rows is Bullet's own, operation for operation (so the
// results are the same to the bit), without what costs time and changes
// nothing here: it multiplies by the bodies' linear and angular factors only
// where they are not 1, takes each row's normal times inverse mass once per
// solve instead of once per sweep, and calls no per-joint hook of the old
// constraint interface, which our joints leave empty, and returns as the sweep's
// residual the largest squared impulse change itself, which is zero when Bullet's
// (scaled by each row's diagonal) is, but for changes of under about 1e-20 on every row,
// where Bullet's underflows and it stops a sweep earlier. Worlds where any of that
// does not hold (other constraint kinds, factors, random order, interleaved
// friction, rolling friction, an early-exit threshold) take Bullet's iteration.

#include <btBulletDynamicsCommon.h>
#include <xmmintrin.h>

namespace engine::physics {

class DriveSolver : public btSequentialImpulseConstraintSolver {
 public:
  // Measurement only (the benchmarks' comparison of solvers; off in the game): with
  // blockSweeps > 0 the hard rows of each of our joints are solved together, their
  // coupling solved exactly in each sweep (a block Gauss-Seidel step, each impulse then
  // clamped to its limits), for blockSweeps sweeps, and the soft rows for at most
  // softSweeps (0: the joint's own count).
  static inline int blockSweeps = 0;
  static inline int softSweeps = 0;
  // Measurement only: with blockDrives the drive rows join their joint's block (all of
  // a joint's rows solved together, the drives' compliance on the diagonal).
  static inline bool blockDrives = false;
  // Off: the joint rows are swept in their first order (for the test that the
  // interleaved order gives the same results).
  static inline bool interleave = true;
  // On: Bullet's own sweep over the same rows (for the test that ours gives its results).
  static inline bool bulletSweep = false;

 protected:
  void convertJoints(btTypedConstraint** constraints, int numConstraints, const btContactSolverInfo& info) override;
  btScalar solveGroupCacheFriendlyFinish(btCollisionObject** bodies, int numBodies,
                                         const btContactSolverInfo& info) override;
  btScalar solveGroupCacheFriendlySetup(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds,
                                        int numManifolds, btTypedConstraint** constraints, int numConstraints,
                                        const btContactSolverInfo& info, btIDebugDraw* draw) override;
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info, btIDebugDraw* draw) override;

 private:
  // A row's constants for the sweeps: normal times inverse mass on each side, 1 / jacobian diagonal.
  struct RowConstants {
    btVector3 linearA, linearB;
    double inverseDiagonal;
  };
  void PrepareRows(const btAlignedObjectArray<btSolverConstraint>& rows, btAlignedObjectArray<RowConstants>& out);
  btScalar SolveRow(btSolverConstraint& c, const RowConstants& k, bool upperLimit);

  // A row as the sweep reads it, all of it in one record: its four vectors (normal and
  // arm on each side) by component, so that lane i of jx, jy and jz is one vector's x, y
  // and z; the same for what an impulse adds to each side's velocities; then its scalars.
  struct alignas(16) PackedRow {
    __m128 jx, jy, jz;  // [normal1, relpos1CrossNormal, normal2, relpos2CrossNormal]
    __m128 ux, uy, uz;  // [normal1 * invMassA, angularComponentA, normal2 * invMassB, angularComponentB]
    float rhs, cfm, jacDiagABInv, lowerLimit, upperLimit, appliedImpulse;
    // Offsets in velocities_ of the two bodies' velocities, read and written: a body the
    // solver never moves (static, or the shared fixed body) is read as it is (zero) and
    // written to a spare slot past the bodies that nothing reads.
    int readA, readB, writeA, writeB;
    float friction;    // friction rows: the coefficient, and
    int contact;       // the contact row whose impulse bounds this one
  };
  void PackRows(const btAlignedObjectArray<btSolverConstraint>& rows, btAlignedObjectArray<PackedRow>& out);
  void UnpackRows(const btAlignedObjectArray<PackedRow>& rows, btAlignedObjectArray<btSolverConstraint>& out);
  // The body velocities the packed sweep works on, copied in before the first sweep and
  // back after the last: per body [linear x, angular x, linear y, angular y, linear z,
  // angular z, -, -], so a row loads each component of both of a body's velocities at once.
  void GatherVelocities();
  void ScatterVelocities();
  template <bool kUpperLimit>
  static btScalar SolvePacked(PackedRow& r, float* velocities);
  // One sweep over the joint rows in `order`; returns the largest squared impulse change.
  static btScalar SweepJointRows(PackedRow* rows, const int* order, int count, float* velocities);

  // One joint's hard rows, solved as a block: (K + C)^-1 of their rows, row-major.
  static constexpr int kMaxBlock = 12;
  struct Block {
    int first = 0, count = 0;
    double inverse[kMaxBlock * kMaxBlock];
    double matrix[kMaxBlock * kMaxBlock];  // K + C itself
  };
  void PrepareBlocks(btTypedConstraint** constraints, int numConstraints);
  // Returns the largest squared impulse change, as a row's solve does.
  btScalar SolveBlock(const Block& block);

  // The due rows in the order a sweep takes them: see Interleave.
  void Interleave();

  bool plain_ = false;  // the world is one where the plain sweep gives Bullet's results
  btAlignedObjectArray<RowConstants> jointRows_, contactRows_, frictionRows_;
  btAlignedObjectArray<int> dueRows_;  // joint rows still due this solve, in order
  btAlignedObjectArray<int> sweepRows_;  // the same rows in the order a sweep takes them
  btAlignedObjectArray<int> depthOnBody_, depths_, firstOfDepth_;  // Interleave's scratch
  int nextCut_ = 0;                    // the sweep at which the next row falls due no more
  btAlignedObjectArray<PackedRow> packedJoints_, packedContacts_, packedFriction_;
  btAlignedObjectArray<float> velocities_;
  bool packed_ = false;  // this solve sweeps the packed rows
  btAlignedObjectArray<Block> blocks_;
  btAlignedObjectArray<char> inBlock_;  // per joint row: solved in a block
};

}  // namespace engine::physics
