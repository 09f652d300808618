/*
 * Sorts the world's joints by island tag, then has the island manager hand over each island, whose
 * joints form one run of the sorted array. solveConstraints points the callback at that array
 * before the walk and flushes it afterwards, so islands still waiting in a part-filled batch are
 * solved too. The batch holds borrowed pointers and is empty again once the call ends.
 */
#include "engine/physics/DynamicsWorld.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

namespace engine::physics {
namespace {

// A joint's island: its first body's, or its second's when the first is static.
int IslandOf(const btTypedConstraint* c) {
  // Bullet gives static and kinematic bodies a negative tag, so a joint from a static A to a B in
  // island 5 yields 5.
  const btCollisionObject& a = c->getRigidBodyA();
  return a.getIslandTag() >= 0 ? a.getIslandTag() : c->getRigidBodyB().getIslandTag();
}

// Must use the same key as the search in processIsland, or an island's joints would not lie side
// by side.
struct ByIsland {
  bool operator()(const btTypedConstraint* x, const btTypedConstraint* y) const { return IslandOf(x) < IslandOf(y); }
};

}  // namespace

// Solves each island with its joints, gathering small islands into one batch
// until the batch holds more than the solver's minimum batch size.
class DynamicsWorld::IslandSolve : public btSimulationIslandManager::IslandCallback {
 public:
  // Everything passed in is borrowed: sorted has to stay in place and unchanged until the last
  // Flush.
  void Setup(btConstraintSolver* solver, btContactSolverInfo* info, btTypedConstraint** sorted, int count,
             btIDebugDraw* draw, btDispatcher* dispatcher) {
    solver_ = solver;
    info_ = info;
    sorted_ = sorted;
    count_ = count;
    draw_ = draw;
    dispatcher_ = dispatcher;
    bodies_.resize(0);
    manifolds_.resize(0);
    joints_.resize(0);
  }

  void processIsland(btCollisionObject** bodies, int numBodies, btPersistentManifold** manifolds, int numManifolds,
                     int islandId) override {
    if (islandId < 0) {  // islands not split: everything in one solve
      solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, sorted_, count_, *info_, draw_, dispatcher_);
      return;
    }
    // The island's joints are a run of the sorted array.
    int lo = 0, hi = count_;
    // Lower bound: for tags 2, 2, 5, 7 and island 5, hi drops to 2, then lo rises to 2, the first
    // 5.
    while (lo < hi) {
      int mid = (lo + hi) / 2;
      if (IslandOf(sorted_[mid]) < islandId) lo = mid + 1;
      else hi = mid;
    }
    int end = lo;
    while (end < count_ && IslandOf(sorted_[end]) == islandId) ++end;
    // An island held together by contacts alone has no run, so it passes null and a count of 0.
    btTypedConstraint** first = end > lo ? sorted_ + lo : nullptr;
    int joints = end - lo;
    if (info_->m_minimumSolverBatchSize <= 1) {
      solver_->solveGroup(bodies, numBodies, manifolds, numManifolds, first, joints, *info_, draw_, dispatcher_);
      return;
    }
    for (int i = 0; i < numBodies; ++i) bodies_.push_back(bodies[i]);
    for (int i = 0; i < numManifolds; ++i) manifolds_.push_back(manifolds[i]);
    for (int i = 0; i < joints; ++i) joints_.push_back(first[i]);
    // Bodies don't count towards the limit. With a minimum of 128, 100 joints and 28 manifolds
    // keep gathering; one more manifold triggers the solve.
    if (joints_.size() + manifolds_.size() > info_->m_minimumSolverBatchSize) Flush();
  }

  // Solves the batch gathered so far.
  void Flush() {
    // Element 0 of an empty array may not be taken, hence the nulls.
    solver_->solveGroup(bodies_.size() ? &bodies_[0] : nullptr, bodies_.size(),
                        manifolds_.size() ? &manifolds_[0] : nullptr, manifolds_.size(),
                        joints_.size() ? &joints_[0] : nullptr, joints_.size(), *info_, draw_, dispatcher_);
    bodies_.resize(0);
    manifolds_.resize(0);
    joints_.resize(0);
  }

 private:
  btConstraintSolver* solver_ = nullptr;
  btContactSolverInfo* info_ = nullptr;
  btTypedConstraint** sorted_ = nullptr;
  int count_ = 0;
  btIDebugDraw* draw_ = nullptr;
  btDispatcher* dispatcher_ = nullptr;
  btAlignedObjectArray<btCollisionObject*> bodies_;
  btAlignedObjectArray<btPersistentManifold*> manifolds_;
  btAlignedObjectArray<btTypedConstraint*> joints_;
};

DynamicsWorld::DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                             btCollisionConfiguration* config)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, config), islands_(std::make_unique<IslandSolve>()) {}

// Defined here because unique_ptr needs the complete IslandSolve to delete it, and the header only
// declares that class.
DynamicsWorld::~DynamicsWorld() = default;

void DynamicsWorld::solveConstraints(btContactSolverInfo& info) {
  // Sorting a copy leaves m_constraints in its own order.
  m_sortedConstraints.resize(m_constraints.size());
  for (int i = 0; i < m_constraints.size(); ++i) m_sortedConstraints[i] = m_constraints[i];
  m_sortedConstraints.quickSort(ByIsland());
  btTypedConstraint** sorted = m_sortedConstraints.size() ? &m_sortedConstraints[0] : nullptr;
  islands_->Setup(m_constraintSolver, &info, sorted, m_sortedConstraints.size(), getDebugDrawer(), getDispatcher());
  m_constraintSolver->prepareSolve(getNumCollisionObjects(), getDispatcher()->getNumManifolds());
  m_islandManager->buildAndProcessIslands(getDispatcher(), this, islands_.get());
  islands_->Flush();
  m_constraintSolver->allSolved(info, m_debugDrawer);
}

}  // namespace engine::physics
