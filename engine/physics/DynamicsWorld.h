#pragma once
// Bullet's discrete dynamics world with a constraint solve that costs the same
// per island however many islands there are. Bullet's own island callback scans
// every joint of the world for each island it solves, which grows with the
// square of the number of separate puppets; this one finds an island's joints
// by a binary search over the joints sorted by island. Everything else (the
// sort, the order of bodies, contacts and joints, the batching of small
// islands) is Bullet's, so the results are the same to the bit.

#include <memory>

#include <btBulletDynamicsCommon.h>

namespace engine::physics {

class DynamicsWorld : public btDiscreteDynamicsWorld {
 public:
  DynamicsWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase, btConstraintSolver* solver,
                btCollisionConfiguration* config);
  ~DynamicsWorld() override;

  void solveConstraints(btContactSolverInfo& info) override;

 private:
  class IslandSolve;
  std::unique_ptr<IslandSolve> islands_;
};

}  // namespace engine::physics
