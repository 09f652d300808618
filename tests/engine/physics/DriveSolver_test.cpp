/*
 * Simulates the same pile of boxes in two worlds, one solved by DriveSolver and one by a subclass
 * that hands the iteration back to Bullet, and compares the complete body states after each step.
 * Because the two worlds are built and stepped alike, the first differing bit points at the sweep.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

#include <btBulletDynamicsCommon.h>

#include "engine/physics/DriveSolver.h"

namespace engine::physics {
namespace {

// The same solver with Bullet's own sweep over the rows.
class BulletSweeps : public DriveSolver {
 protected:
  btScalar solveSingleIteration(int iteration, btCollisionObject** bodies, int numBodies,
                                btPersistentManifold** manifolds, int numManifolds, btTypedConstraint** constraints,
                                int numConstraints, const btContactSolverInfo& info, btIDebugDraw* draw) override {
    // The qualified call goes straight to Bullet's version, while the rest of the solver stays
    // DriveSolver's, so the sweep is the one thing that differs.
    return btSequentialImpulseConstraintSolver::solveSingleIteration(iteration, bodies, numBodies, manifolds,
                                                                     numManifolds, constraints, numConstraints, info,
                                                                     draw);
  }
};

// A tumbling pile of boxes on a floor: contacts with friction and restitution.
struct Pile {
  explicit Pile(std::unique_ptr<btConstraintSolver> s) : solver(std::move(s)) {
    world.setGravity(btVector3(0, -9.81f, 0));
    // Mass 0 makes the floor static. Its half height of 1 around y = -1 puts the top at y = 0.
    Add(std::make_unique<btBoxShape>(btVector3(20, 1, 20)), 0, btTransform(btQuaternion::getIdentity(), btVector3(0, -1, 0)));
    // Tilt, mass, friction and spin vary with i so that the contact rows differ from box to box;
    // restitution cycles through 0, 0.1 and 0.2.
    for (int i = 0; i < 6; ++i) {
      btTransform at(btQuaternion(btVector3(1, 0.3f * i, 0.2f).normalized(), 0.4f * i), btVector3(0.1f * i, 0.6f + 0.9f * i, 0.05f * i));
      btRigidBody* b = Add(std::make_unique<btBoxShape>(btVector3(0.4f, 0.3f, 0.5f)), 1.0f + i, at);
      b->setFriction(0.3f + 0.1f * i);
      b->setRestitution(0.1f * (i % 3));
      b->setAngularVelocity(btVector3(0.5f * i, -1.0f, 0.2f));
    }
  }
  ~Pile() {
    // The world holds raw pointers, and members die in reverse order, bodies before world, so the
    // bodies have to leave it first.
    for (auto& b : bodies) world.removeRigidBody(b.get());
  }
  btRigidBody* Add(std::unique_ptr<btCollisionShape> shape, float mass, const btTransform& at) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) shape->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape.get(), inertia);
    info.m_startWorldTransform = at;
    bodies.push_back(std::make_unique<btRigidBody>(info));
    shapes.push_back(std::move(shape));
    world.addRigidBody(bodies.back().get());
    return bodies.back().get();
  }
  // 22 floats per body: a 4x4 matrix, then linear and angular velocity.
  std::vector<float> State() const {
    std::vector<float> out;
    for (const auto& b : bodies) {
      btScalar m[16];
      b->getWorldTransform().getOpenGLMatrix(m);
      out.insert(out.end(), m, m + 16);
      for (int k = 0; k < 3; ++k) out.push_back(b->getLinearVelocity()[k]);
      for (int k = 0; k < 3; ++k) out.push_back(b->getAngularVelocity()[k]);
    }
    return out;
  }
  // Declared before the world, which keeps a raw pointer to it, so it is built earlier and
  // destroyed later.
  std::unique_ptr<btConstraintSolver> solver;
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, solver.get(), &config};
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
};

TEST(DriveSolver, ItsSweepOverContactsAndFrictionMatchesBulletsToTheBit) {
  Pile ours(std::make_unique<DriveSolver>()), bullets(std::make_unique<BulletSweeps>());
  ours.world.getSolverInfo().m_numIterations = bullets.world.getSolverInfo().m_numIterations = 20;
  for (int step = 0; step < 300; ++step) {
    // With zero substeps allowed, Bullet takes one step of exactly the given time and does not
    // interpolate.
    ours.world.stepSimulation(0.02f, 0, 0.02f);
    bullets.world.stepSimulation(0.02f, 0, 0.02f);
    const std::vector<float> a = ours.State(), b = bullets.State();
    // Compares bytes, so even 0 and -0 count as different.
    ASSERT_EQ(std::memcmp(a.data(), b.data(), a.size() * sizeof(float)), 0) << "step " << step;
  }
  // The pile moved and came to touch: the sweep had rows to solve.
  EXPECT_GT(ours.dispatcher.getNumManifolds(), 3);
}

}  // namespace
}  // namespace engine::physics
