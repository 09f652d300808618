// Cost of one 0.02 s physics step for puppet-like bodies: 16 capsules and
// boxes joined by 15 driven joints, standing on a floor, targets moved every
// step. PhysicsPuppetStep uses our configurable joint; PhysicsPuppetStepStockJoints
// the same bodies on Bullet's 6-DoF spring joints, for the ratio.

#include <cmath>
#include <memory>
#include <vector>

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include "engine/physics/BulletMath.h"
#include "engine/physics/SimWorld.h"

namespace {

using namespace engine::physics;

struct Part {
  int parent;         // index, -1 for the hips
  glm::vec3 offset;   // pivot relative to the parent's pivot
  glm::vec3 half;     // capsule: x radius, y half length; box when box
  bool box;
};

// Hips, spine, chest, head, arms (upper, lower, hand) and legs (thigh, shin, foot).
const Part kParts[] = {
    {-1, {0, 1.0f, 0}, {0.15f, 0.1f, 0}, false},      // 0 hips
    {0, {0, 0.2f, 0}, {0.13f, 0.1f, 0}, false},       // 1 spine
    {1, {0, 0.2f, 0}, {0.15f, 0.1f, 0}, false},       // 2 chest
    {2, {0, 0.3f, 0}, {0.1f, 0.05f, 0}, false},       // 3 head
    {2, {0.2f, 0.1f, 0}, {0.05f, 0.12f, 0}, false},   // 4 upper arm R
    {4, {0, -0.3f, 0}, {0.045f, 0.11f, 0}, false},    // 5 lower arm R
    {5, {0, -0.28f, 0}, {0.04f, 0.05f, 0.02f}, true}, // 6 hand R
    {2, {-0.2f, 0.1f, 0}, {0.05f, 0.12f, 0}, false},  // 7 upper arm L
    {7, {0, -0.3f, 0}, {0.045f, 0.11f, 0}, false},    // 8 lower arm L
    {8, {0, -0.28f, 0}, {0.04f, 0.05f, 0.02f}, true}, // 9 hand L
    {0, {0.1f, -0.1f, 0}, {0.07f, 0.16f, 0}, false},  // 10 thigh R
    {10, {0, -0.42f, 0}, {0.06f, 0.15f, 0}, false},   // 11 shin R
    {11, {0, -0.4f, 0.05f}, {0.05f, 0.03f, 0.1f}, true},  // 12 foot R
    {0, {-0.1f, -0.1f, 0}, {0.07f, 0.16f, 0}, false}, // 13 thigh L
    {13, {0, -0.42f, 0}, {0.06f, 0.15f, 0}, false},   // 14 shin L
    {14, {0, -0.4f, 0.05f}, {0.05f, 0.03f, 0.1f}, true},  // 15 foot L
};
constexpr int kPartCount = 16;

struct Puppet {
  SimBody* bodies[kPartCount] = {};
  SimCollider* colliders[kPartCount] = {};
  SimJoint* joints[kPartCount] = {};
  btGeneric6DofSpring2Constraint* stock[kPartCount] = {};
};

struct Scene {
  SimWorld world;
  std::vector<Puppet> puppets;
  std::vector<std::unique_ptr<btGeneric6DofSpring2Constraint>> stock;
  int step = 0;
};

void BuildPuppet(Scene& scene, glm::vec3 origin, bool stockJoints) {
  Puppet p;
  glm::vec3 pivots[kPartCount];
  for (int i = 0; i < kPartCount; ++i) {
    const Part& part = kParts[i];
    pivots[i] = (part.parent < 0 ? origin : pivots[part.parent]) + part.offset;
    BodyDesc d;
    d.pose.position = pivots[i];
    d.mass = 1.0f;
    d.solverIterations = 10;
    d.maxAngularVelocity = 20.0f;
    p.bodies[i] = scene.world.CreateBody(d);
    ColliderDesc c;
    if (part.box) {
      c.shape.type = ShapeType::Box;
      c.shape.halfExtents = part.half;
    } else {
      c.shape.type = ShapeType::Capsule;
      c.shape.radius = part.half.x;
      c.shape.height = 2.0f * (part.half.x + part.half.y);
      c.shape.axis = 1;
      // Limbs hang below their pivot, the trunk sits above it.
      bool limb = i >= 4 && i != 6 && i != 9;
      c.pose.position = glm::vec3(0, limb ? -(part.half.x + part.half.y) : part.half.y, 0);
    }
    p.colliders[i] = scene.world.CreateCollider(c, p.bodies[i]);
  }
  // No self-collision, as the game sets it up.
  for (int i = 0; i < kPartCount; ++i) {
    for (int j = i + 1; j < kPartCount; ++j) scene.world.IgnoreCollision(p.colliders[i], p.colliders[j]);
  }
  for (int i = 1; i < kPartCount; ++i) {
    SimBody* parent = p.bodies[kParts[i].parent];
    if (!stockJoints) {
      JointSettings s;
      for (AxisMotion& m : s.angularMotion) m = AxisMotion::Limited;
      s.lowAngularXLimit = -60;
      s.highAngularXLimit = 60;
      s.angularYLimit = 45;
      s.angularZLimit = 45;
      s.slerpDrive = JointDrive{2000.0f, 40.0f, kInfinity};
      p.joints[i] = scene.world.CreateJoint(p.bodies[i], parent, s);
    } else {
      btRigidBody* a = p.bodies[i]->Native();
      btRigidBody* b = parent->Native();
      btTransform pivot(btQuaternion::getIdentity(), ToBt(pivots[i]));
      btTransform inA = a->getCenterOfMassTransform().inverse() * pivot;
      btTransform inB = b->getCenterOfMassTransform().inverse() * pivot;
      auto joint = std::make_unique<btGeneric6DofSpring2Constraint>(*a, *b, inA, inB, RO_XYZ);
      joint->setLinearLowerLimit(btVector3(0, 0, 0));
      joint->setLinearUpperLimit(btVector3(0, 0, 0));
      joint->setAngularLowerLimit(btVector3(-1.0f, -0.78f, -0.78f));
      joint->setAngularUpperLimit(btVector3(1.0f, 0.78f, 0.78f));
      for (int k = 3; k < 6; ++k) {
        joint->enableSpring(k, true);
        joint->setStiffness(k, 2000.0f);
        joint->setDamping(k, 40.0f);
      }
      joint->setOverrideNumSolverIterations(10);
      scene.world.Native().addConstraint(joint.get(), true);
      p.stock[i] = joint.get();
      scene.stock.push_back(std::move(joint));
    }
  }
  scene.puppets.push_back(p);
}

void Retarget(Scene& scene) {
  float t = scene.step * 0.02f;
  for (Puppet& p : scene.puppets) {
    for (int i = 1; i < kPartCount; ++i) {
      float a = 0.4f * std::sin(3.0f * t + i);
      float b = 0.3f * std::sin(2.0f * t + 0.5f * i);
      if (p.joints[i]) {
        p.joints[i]->SetTargetRotation(glm::quat(glm::vec3(a, 0.0f, b)));
      } else {
        p.stock[i]->setEquilibriumPoint(3, a);
        p.stock[i]->setEquilibriumPoint(5, b);
      }
    }
  }
  ++scene.step;
}

void RunPuppets(benchmark::State& state, bool stockJoints) {
  Scene scene;
  scene.world.CreateCollider([] {
    ColliderDesc floor;
    floor.shape.halfExtents = glm::vec3(200.0f, 0.5f, 200.0f);
    floor.pose.position = glm::vec3(0, -0.5f, 0);
    return floor;
  }());
  int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) BuildPuppet(scene, glm::vec3(3.0f * (i % 8), 0.0f, 3.0f * (i / 8)), stockJoints);
  for (int i = 0; i < 25; ++i) {  // let them land
    Retarget(scene);
    scene.world.Step(0.02f);
  }
  for (auto _ : state) {
    Retarget(scene);
    scene.world.Step(0.02f);
  }
  for (const Puppet& p : scene.puppets) {
    for (SimBody* b : p.bodies) {
      glm::vec3 pos = b->Position();
      if (!std::isfinite(pos.x + pos.y + pos.z) || std::fabs(pos.y) > 10.0f) {
        state.SkipWithError("a puppet blew up");
        return;
      }
    }
  }
  state.counters["puppets"] = n;
  state.counters["per_puppet"] = benchmark::Counter(
      static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void PhysicsPuppetStep(benchmark::State& state) { RunPuppets(state, false); }
void PhysicsPuppetStepStockJoints(benchmark::State& state) { RunPuppets(state, true); }

BENCHMARK(PhysicsPuppetStep)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);
BENCHMARK(PhysicsPuppetStepStockJoints)->Arg(1)->Arg(4)->Arg(16)->Arg(64)->Unit(benchmark::kMicrosecond);

}  // namespace
