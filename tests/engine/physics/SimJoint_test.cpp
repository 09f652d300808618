#include <cmath>
#include <cstdio>
#include <cstring>

#include <gtest/gtest.h>

#include "engine/physics/DriveSolver.h"

#include "SimTestUtil.h"

namespace engine::physics {
namespace {

using namespace engine::physics::testing;

constexpr float kDeg = 0.017453292519943295f;

glm::quat Euler(float x, float y, float z) {  // degrees, z then x then y
  return glm::angleAxis(y * kDeg, glm::vec3(0, 1, 0)) * glm::angleAxis(x * kDeg, glm::vec3(1, 0, 0)) *
         glm::angleAxis(z * kDeg, glm::vec3(0, 0, 1));
}

float AngleBetween(const glm::quat& a, const glm::quat& b) {
  float d = std::fabs(glm::dot(glm::normalize(a), glm::normalize(b)));
  return 2.0f * std::acos(std::min(1.0f, d)) / kDeg;
}

// The joint frame as a look rotation: forward = axis x secondary, up = forward x axis.
glm::quat WorldToJoint(glm::vec3 axis, glm::vec3 secondary) {
  glm::vec3 f = glm::normalize(glm::cross(axis, secondary));
  glm::vec3 u = glm::normalize(glm::cross(f, axis));
  glm::vec3 r = glm::cross(u, f);
  return glm::quat_cast(glm::mat3(r, u, f));
}

// A parent held in place and a hanging child joined to it at the parent's pivot.
struct Rig {
  SimWorld world;
  SimBody* parent = nullptr;
  SimBody* child = nullptr;
  SimJoint* joint = nullptr;
  glm::quat start;
  glm::quat worldToJoint;

  Rig(glm::vec3 axis, glm::vec3 secondary, JointSettings s, glm::quat startLocal) {
    BodyDesc pd;
    pd.pose.position = glm::vec3(0, 2, 0);
    pd.pose.rotation = Euler(0, 30, 0);
    pd.kinematic = true;
    parent = world.CreateBody(pd);
    world.CreateCollider(Box(glm::vec3(0.2f)), parent);
    BodyDesc cd;
    cd.pose.position = pd.pose.position;
    cd.pose.rotation = pd.pose.rotation * startLocal;
    cd.solverIterations = 10;
    child = world.CreateBody(cd);
    world.CreateCollider(Capsule(0.08f, 0.6f, 1, glm::vec3(0, -0.35f, 0)), child);
    s.axis = axis;
    s.secondaryAxis = secondary;
    joint = world.CreateJoint(child, parent, s);
    start = startLocal;
    worldToJoint = WorldToJoint(axis, secondary);
  }
  // What the puppet's joint wrapper does with a wanted local rotation.
  void SetLocalTarget(const glm::quat& q) {
    joint->SetTargetRotation(glm::inverse(worldToJoint) * glm::inverse(q) * start * worldToJoint);
  }
  glm::quat Local() const { return glm::inverse(parent->Rotation()) * child->Rotation(); }
};

JointSettings Limited(float twist, float swing) {
  JointSettings s;
  for (AxisMotion& m : s.angularMotion) m = AxisMotion::Limited;
  s.lowAngularXLimit = -twist;
  s.highAngularXLimit = twist;
  s.angularYLimit = swing;
  s.angularZLimit = swing;
  return s;
}

TEST(PhysicsSimJoint, DriveReachesTargetsWithinTwoDegreesInOneSecond) {
  struct Axes {
    glm::vec3 axis, secondary;
  };
  const Axes axes[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {1, 0, 0}}};
  const glm::vec3 targets[] = {{30, 0, 0}, {0, 45, 0}, {0, 0, -60}, {20, 30, 10}, {-45, 10, 25}};
  const float springs[] = {500, 1000, 2000, 5000};
  const float dampers[] = {0, 10, 50};
  float worst = 0.0f;
  for (const Axes& ax : axes) {
    for (glm::vec3 t : targets) {
      for (float k : springs) {
        for (float c : dampers) {
          JointSettings s = Limited(85, 85);
          s.slerpDrive = JointDrive{k, c, kInfinity};
          Rig rig(ax.axis, ax.secondary, s, Euler(0, 0, 10));
          glm::quat target = rig.start * Euler(t.x, t.y, t.z);
          rig.SetLocalTarget(target);
          for (int i = 0; i < 50; ++i) rig.world.Step(0.02f);
          float err = AngleBetween(rig.Local(), target);
          worst = std::max(worst, err);
          EXPECT_LT(err, 2.0f) << "target " << t.x << "," << t.y << "," << t.z << " k " << k << " c " << c;
          EXPECT_LT(glm::length(rig.child->AngularVelocity()), 1.0f);
          EXPECT_LT(glm::length(rig.child->Position() - rig.parent->Position()), 0.01f);
        }
      }
    }
  }
  std::printf("[ drive ] worst error after 1 s over %d cases: %.3f deg\n", 2 * 5 * 4 * 3, worst);
}

// The drive is an implicit spring-damper: one step from rest gives
// w1 = k e / (I / h + h k + c), whatever the stiffness.
TEST(PhysicsSimJoint, DriveStepMatchesTheImplicitSpringDamper) {
  struct Case {
    float k, c, angle, mass;
  };
  // The last cases are weak drives on heavy bodies, where a plain Bullet soft row would diverge.
  for (Case cs : {Case{500, 0, 0.5f, 1}, Case{5000, 50, 0.3f, 1}, Case{100000, 10, 1.0f, 1}, Case{0, 20, 0.5f, 1},
                  Case{10, 0, 0.5f, 10}, Case{50, 1, 1.0f, 40}}) {
    SimWorld world;
    world.SetGravity(glm::vec3(0.0f));
    SimBody* body = DynamicBody(world, glm::vec3(0.0f), cs.mass);
    world.CreateCollider(Sphere(0.5f), body);  // inertia 0.4 m r^2 = 0.1
    body->SetMaxAngularVelocity(1e4f);
    JointSettings s;
    s.slerpDrive = JointDrive{cs.k, cs.c, kInfinity};
    s.targetRotation = glm::inverse(glm::angleAxis(cs.angle, glm::vec3(0, 0, 1)));
    world.CreateJoint(body, nullptr, s);
    world.Step(0.02f);
    float h = 0.02f, inertia = 0.1f * cs.mass;
    float expected = cs.k * cs.angle / (inertia / h + h * cs.k + cs.c);
    EXPECT_NEAR(body->AngularVelocity().z, expected, 1e-3f * std::max(1.0f, expected)) << "k " << cs.k;
    EXPECT_NEAR(body->AngularVelocity().x, 0.0f, 1e-5f);
    for (int i = 0; i < 200; ++i) world.Step(h);
    EXPECT_TRUE(std::isfinite(body->AngularVelocity().z));
    EXPECT_LT(std::fabs(body->AngularVelocity().z), 2.0f * std::max(expected, 1.0f));
  }
}

TEST(PhysicsSimJoint, StartRotationTargetHoldsTheRestPose) {
  JointSettings s = Limited(85, 85);
  s.slerpDrive = JointDrive{1000, 20, kInfinity};
  Rig rig({0, 1, 0}, {0, 0, 1}, s, Euler(20, -15, 5));
  rig.SetLocalTarget(rig.start);
  EXPECT_LT(AngleBetween(rig.joint->Settings().targetRotation, glm::quat(1, 0, 0, 0)), 1e-3f);
  for (int i = 0; i < 50; ++i) rig.world.Step(0.02f);
  EXPECT_LT(AngleBetween(rig.Local(), rig.start), 1.0f);
}

TEST(PhysicsSimJoint, LimitHoldsAgainstADrivePushingPastIt) {
  struct Case {
    glm::vec3 euler;  // wanted deviation
    int axis;         // which joint axis the limit stops
    float limit;
  };
  for (Case c : {Case{{80, 0, 0}, 0, 30}, Case{{-80, 0, 0}, 0, 30}, Case{{0, 70, 0}, 1, 20},
                 Case{{0, 0, -70}, 2, 25}}) {
    JointSettings s = Limited(c.axis == 0 ? c.limit : 85, 85);
    if (c.axis == 1) s.angularYLimit = c.limit;
    if (c.axis == 2) s.angularZLimit = c.limit;
    s.slerpDrive = JointDrive{5000, 50, kInfinity};
    Rig rig({1, 0, 0}, {0, 1, 0}, s, glm::quat(1, 0, 0, 0));
    rig.SetLocalTarget(Euler(c.euler.x, c.euler.y, c.euler.z));
    for (int i = 0; i < 50; ++i) rig.world.Step(0.02f);
    // With this frame the joint axes are the parent's axes.
    float reached = AngleBetween(rig.Local(), glm::quat(1, 0, 0, 0));
    EXPECT_NEAR(reached, c.limit, 3.0f) << "axis " << c.axis;
  }
}

// Two limited swing axes bound an elliptical cone: a diagonal swing stops at the
// ellipse, not at the corner of a box.
TEST(PhysicsSimJoint, SwingLimitsFormAnEllipticalCone) {
  struct Case {
    float yLimit, zLimit;
    glm::vec2 direction;  // swing direction in the joint's y-z plane
    float expected;       // degrees reached
  };
  for (Case c : {Case{30, 30, {1, 1}, 30}, Case{20, 40, {0, 1}, 40}, Case{20, 40, {1, 0}, 20},
                 Case{20, 40, {1, 1}, 25.3f}}) {
    JointSettings s = Limited(85, 85);
    s.angularYLimit = c.yLimit;
    s.angularZLimit = c.zLimit;
    s.slerpDrive = JointDrive{5000, 50, kInfinity};
    Rig rig({1, 0, 0}, {0, 1, 0}, s, glm::quat(1, 0, 0, 0));
    rig.world.SetGravity(glm::vec3(0.0f));
    glm::vec2 d = glm::normalize(c.direction);
    rig.SetLocalTarget(glm::angleAxis(70.0f * kDeg, glm::vec3(0, d.x, d.y)));
    for (int i = 0; i < 50; ++i) rig.world.Step(0.02f);
    EXPECT_NEAR(AngleBetween(rig.Local(), glm::quat(1, 0, 0, 0)), c.expected, 2.0f)
        << c.yLimit << " " << c.zLimit << " " << d.x << "," << d.y;
  }
}

TEST(PhysicsSimJoint, LimitHoldsAgainstGravity) {
  for (float limit : {10.0f, 20.0f, 40.0f}) {
    JointSettings s = Limited(85, 85);
    s.angularZLimit = limit;
    Rig rig({1, 0, 0}, {0, 1, 0}, s, glm::quat(1, 0, 0, 0));
    // Turn the whole rig so that the limb starts level and gravity swings it about z.
    rig.parent->Teleport(Pose{rig.parent->Position(), Euler(0, 0, 90)});
    rig.child->Teleport(Pose{rig.child->Position(), Euler(0, 0, 90)});
    for (int i = 0; i < 50; ++i) rig.world.Step(0.02f);
    EXPECT_NEAR(AngleBetween(rig.Local(), glm::quat(1, 0, 0, 0)), limit, 3.0f) << "limit " << limit;
  }
}

// Tracking a target that keeps moving, as the pose control feeds it every step.
TEST(PhysicsSimJoint, TracksAMovingTarget) {
  for (float k : {500.0f, 2000.0f, 5000.0f}) {
    JointSettings s = Limited(85, 85);
    s.slerpDrive = JointDrive{k, 0.02f * k, kInfinity};
    Rig rig({1, 0, 0}, {0, 1, 0}, s, glm::quat(1, 0, 0, 0));
    rig.child->SetMaxAngularVelocity(50.0f);
    double sum = 0.0;
    int n = 0;
    for (int i = 0; i < 100; ++i) {
      float t = i * 0.02f;
      glm::quat target = Euler(30.0f * std::sin(6.2832f * 0.5f * t), 0, 20.0f * std::sin(6.2832f * 0.25f * t));
      rig.SetLocalTarget(target);
      rig.world.Step(0.02f);
      if (i >= 25) {
        float e = AngleBetween(rig.Local(), target);
        sum += e * e;
        ++n;
      }
    }
    float rms = static_cast<float>(std::sqrt(sum / n));
    std::printf("[ drive ] moving target, spring %.0f damper %.0f: %.2f deg RMS\n", k, 0.02f * k, rms);
    EXPECT_LT(rms, 5.0f);
  }
}

// Eight stiffly driven links hanging from a kinematic box at 5 m.
std::vector<SimJoint*> HangingChain(SimWorld& world, int iterations) {
  BodyDesc top;
  top.kinematic = true;
  top.pose.position = glm::vec3(0, 5, 0);
  SimBody* prev = world.CreateBody(top);
  world.CreateCollider(Box(glm::vec3(0.1f)), prev);
  std::vector<SimJoint*> joints;
  for (int i = 0; i < 8; ++i) {
    BodyDesc d;
    d.pose.position = glm::vec3(0, 5 - 0.5f * i, 0);
    d.solverIterations = iterations;
    SimBody* link = world.CreateBody(d);
    world.CreateCollider(Capsule(0.06f, 0.5f, 1, glm::vec3(0, -0.25f, 0)), link);
    JointSettings s = Limited(80, 80);
    s.slerpDrive = JointDrive{5000, 100, kInfinity};
    joints.push_back(world.CreateJoint(link, prev, s));
    prev = link;
  }
  return joints;
}

// A hanging chain of eight stiffly driven links holds its joints together at
// the usual iteration counts (point rows are warm-started and run extra sweeps).
TEST(PhysicsSimJoint, DrivenChainStaysTightAndStill) {
  for (int iterations : {6, 10}) {
    SimWorld world;
    std::vector<SimJoint*> joints = HangingChain(world, iterations);
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    float gap = 0.0f, spin = 0.0f;
    for (SimJoint* j : joints) {
      Pose a = j->Body()->GetPose(), b = j->ConnectedBody()->GetPose();
      glm::vec3 pa = a.position + a.rotation * j->Settings().anchor;
      glm::vec3 pb = b.position + b.rotation * j->Settings().connectedAnchor;
      gap = std::max(gap, glm::length(pa - pb));
      spin = std::max(spin, glm::length(j->Body()->AngularVelocity()));
      EXPECT_LT(AngleBetween(j->JointRotation(), glm::quat(1, 0, 0, 0)), 1.0f);
    }
    std::printf("[ chain ] %d iterations: widest joint gap %.2f mm, fastest link %.3f rad/s\n", iterations,
                gap * 1000.0f, spin);
    EXPECT_LT(gap, 0.004f);
    EXPECT_LT(spin, 0.05f);
  }
}

// The same chain, swung, with each joint's point, lock and limit rows (and then every
// row, the drive's too) solved together as one block (the solver comparison's measurement
// mode) for the joints' own sweep count: it stays whole and settles, its gaps wider than
// the row-by-row solve's. (With every row in blocks the
// solve once stopped after its first sweep: the blocks reported no change, so the chain
// came out the same at 6 and 10 sweeps, 84 mm apart.)
TEST(PhysicsSimJoint, ABlockSolveOfEachJointsRowsHoldsTheChain) {
  struct Scope {
    ~Scope() {
      DriveSolver::blockSweeps = 0;
      DriveSolver::blockDrives = false;
    }
  } scope;
  struct Case {
    bool drives;
    int sweeps;
    float gap, spin;  // the widest joint gap (m) and fastest link (rad/s) allowed
  };
  // Row by row (the hard rows at twice the sweeps) the same swing leaves 2.7 and 1.6 mm.
  const Case cases[] = {{false, 6, 0.01f, 0.5f}, {false, 10, 0.01f, 0.5f}, {true, 6, 0.01f, 0.5f},
                        {true, 10, 0.015f, 0.5f}, {true, 40, 0.008f, 0.5f}};
  for (const Case& k : cases) {
    DriveSolver::blockSweeps = k.sweeps;
    DriveSolver::blockDrives = k.drives;
    SimWorld world;
    std::vector<SimJoint*> joints = HangingChain(world, k.sweeps);
    // A swing: the chain pushed sideways at its end, then left to settle.
    joints.back()->Body()->SetVelocity(glm::vec3(3, 0, 0));
    for (int i = 0; i < 150; ++i) world.Step(0.02f);
    float gap = 0.0f, spin = 0.0f;
    for (SimJoint* j : joints) {
      Pose a = j->Body()->GetPose(), b = j->ConnectedBody()->GetPose();
      glm::vec3 pa = a.position + a.rotation * j->Settings().anchor;
      glm::vec3 pb = b.position + b.rotation * j->Settings().connectedAnchor;
      ASSERT_TRUE(std::isfinite(pa.x) && std::isfinite(pb.x));
      gap = std::max(gap, glm::length(pa - pb));
      spin = std::max(spin, glm::length(j->Body()->AngularVelocity()));
    }
    std::printf("[ block ] %s, %d sweeps: widest joint gap %.2f mm, fastest link %.3f rad/s\n",
                k.drives ? "every row" : "hard rows", k.sweeps, gap * 1000.0f, spin);
    EXPECT_LT(gap, k.gap) << k.drives << " " << k.sweeps;
    EXPECT_LT(spin, k.spin) << k.drives << " " << k.sweeps;
  }
}

// A torso with four two-link limbs dropped onto the floor, its drives chasing moving
// targets: every body's pose and velocity after each step, bit for bit.
std::vector<float> DropALimbedTorso() {
  SimWorld world;
  Floor(world);
  BodyDesc torso;
  torso.pose.position = glm::vec3(0, 1.5f, 0);
  torso.mass = 4;
  torso.solverIterations = 20;
  SimBody* root = world.CreateBody(torso);
  world.CreateCollider(Box(glm::vec3(0.2f, 0.3f, 0.1f)), root);
  std::vector<SimBody*> bodies{root};
  std::vector<SimJoint*> joints;
  const glm::vec3 shoulders[4] = {{-0.25f, 0.25f, 0}, {0.25f, 0.25f, 0}, {-0.1f, -0.3f, 0}, {0.1f, -0.3f, 0}};
  for (const glm::vec3& at : shoulders) {
    SimBody* prev = root;
    for (int k = 0; k < 2; ++k) {
      BodyDesc d;
      d.pose.position = glm::vec3(0, 1.5f, 0) + at - glm::vec3(0, 0.4f * k, 0);
      d.solverIterations = 20;
      SimBody* link = world.CreateBody(d);
      world.CreateCollider(Capsule(0.05f, 0.4f, 1, glm::vec3(0, -0.2f, 0)), link);
      JointSettings s = Limited(60, 60);
      s.slerpDrive = JointDrive{800, 20, 200};
      joints.push_back(world.CreateJoint(link, prev, s));
      bodies.push_back(link);
      prev = link;
    }
  }
  root->SetVelocity(glm::vec3(0.5f, 0, 0.3f));
  std::vector<float> trace;
  for (int i = 0; i < 120; ++i) {
    for (size_t j = 0; j < joints.size(); ++j)
      joints[j]->SetTargetRotation(Euler(40.0f * std::sin(0.1f * i + j), 0, 30.0f * std::cos(0.07f * i + j)));
    world.Step(0.02f);
    for (SimBody* b : bodies) {
      Pose p = b->GetPose();
      glm::vec3 v = b->Velocity(), w = b->AngularVelocity();
      trace.insert(trace.end(), {p.position.x, p.position.y, p.position.z, p.rotation.x, p.rotation.y,
                                 p.rotation.z, p.rotation.w, v.x, v.y, v.z, w.x, w.y, w.z});
    }
  }
  return trace;
}

// The joint rows are swept with separate limbs' rows interleaved (rows on the same body
// keep their order): the results are those of the rows' first order, to the bit.
TEST(PhysicsSimJoint, InterleavedRowsGiveTheSameStepsToTheBit) {
  struct Scope {
    ~Scope() { DriveSolver::interleave = true; }
  } scope;
  DriveSolver::interleave = false;
  const std::vector<float> inOrder = DropALimbedTorso();
  DriveSolver::interleave = true;
  const std::vector<float> interleaved = DropALimbedTorso();
  ASSERT_EQ(inOrder.size(), interleaved.size());
  size_t first = inOrder.size();
  for (size_t i = 0; i < inOrder.size() && first == inOrder.size(); ++i)
    if (std::memcmp(&inOrder[i], &interleaved[i], sizeof(float)) != 0) first = i;
  EXPECT_EQ(first, inOrder.size()) << "first difference at step " << first / (9 * 13);
  // The torso came down onto the floor and moved on it.
  EXPECT_LT(inOrder[inOrder.size() - 9 * 13 + 1], 1.0f);
}

// Our sweep (rows interleaved, each row's record packed for it) gives the steps of
// Bullet's own sweep over the same rows, to the bit.
TEST(PhysicsSimJoint, OurSweepGivesBulletsStepsToTheBit) {
  struct Scope {
    ~Scope() { DriveSolver::bulletSweep = false; }
  } scope;
  DriveSolver::bulletSweep = true;
  const std::vector<float> bullets = DropALimbedTorso();
  DriveSolver::bulletSweep = false;
  const std::vector<float> ours = DropALimbedTorso();
  ASSERT_EQ(bullets.size(), ours.size());
  size_t first = ours.size();
  for (size_t i = 0; i < ours.size() && first == ours.size(); ++i)
    if (std::memcmp(&bullets[i], &ours[i], sizeof(float)) != 0) first = i;
  EXPECT_EQ(first, ours.size()) << "first difference at step " << first / (9 * 13);
}

// Many separate islands, some without joints, solved one by one or gathered into
// batches: every island's joints hold its links.
TEST(PhysicsSimJoint, EveryIslandKeepsItsJoints) {
  for (int batch : {1, 128}) {
    SimWorld world;
    world.Native().getSolverInfo().m_minimumSolverBatchSize = batch;
    std::vector<SimJoint*> joints;
    std::vector<SimBody*> loose;
    for (int i = 0; i < 40; ++i) {
      glm::vec3 at(1.5f * (i % 8), 4.0f, 1.5f * (i / 8));
      if (i % 5 == 2) {  // a falling body of its own
        loose.push_back(DynamicBody(world, at));
        world.CreateCollider(Sphere(0.1f), loose.back());
        continue;
      }
      BodyDesc top;
      top.kinematic = true;
      top.pose.position = at;
      SimBody* prev = world.CreateBody(top);
      world.CreateCollider(Box(glm::vec3(0.1f)), prev);
      for (int k = 0; k < 2; ++k) {
        SimBody* link = DynamicBody(world, at - glm::vec3(0, 0.5f * k, 0));
        world.CreateCollider(Capsule(0.06f, 0.5f, 1, glm::vec3(0, -0.25f, 0)), link);
        JointSettings s = Limited(80, 80);
        s.slerpDrive = JointDrive{5000, 100, kInfinity};
        joints.push_back(world.CreateJoint(link, prev, s));
        prev = link;
      }
    }
    for (int i = 0; i < 50; ++i) world.Step(0.02f);
    for (SimJoint* j : joints) {
      Pose a = j->Body()->GetPose(), b = j->ConnectedBody()->GetPose();
      glm::vec3 pa = a.position + a.rotation * j->Settings().anchor;
      glm::vec3 pb = b.position + b.rotation * j->Settings().connectedAnchor;
      EXPECT_LT(glm::length(pa - pb), 0.004f) << "batch " << batch;
      EXPECT_GT(a.position.y, 3.4f) << "batch " << batch;
    }
    for (SimBody* b : loose) EXPECT_LT(b->Position().y, 0.0f);  // no floor: they fall freely
  }
}

TEST(PhysicsSimJoint, MaximumForceCapsTheDrive) {
  JointSettings s = Limited(85, 85);
  s.slerpDrive = JointDrive{5000, 50, 0.5f};  // far too weak to lift the limb
  Rig rig({1, 0, 0}, {0, 1, 0}, s, glm::quat(1, 0, 0, 0));
  rig.SetLocalTarget(Euler(0, 0, 80));
  for (int i = 0; i < 50; ++i) rig.world.Step(0.02f);
  EXPECT_LT(AngleBetween(rig.Local(), glm::quat(1, 0, 0, 0)), 10.0f);
}

TEST(PhysicsSimJoint, BreaksOnlyAboveTheBreakForce) {
  struct Case {
    float breakForce;
    bool breaks;
  };
  // A 1 kg body hanging from the world pulls with about 9.81 N.
  for (Case c : {Case{5.0f, true}, Case{0.0f, true}, Case{20.0f, false}, Case{kInfinity, false}}) {
    SimWorld world;
    SimBody* body = DynamicBody(world, glm::vec3(0, 3, 0));
    world.CreateCollider(Sphere(0.2f), body);
    JointSettings s;
    s.anchor = glm::vec3(0, 0.5f, 0);
    s.breakForce = c.breakForce;
    int tag = 7;
    SimJoint* joint = world.CreateJoint(body, nullptr, s, &tag);
    int breaks = 0, breakStep = -1;
    for (int i = 0; i < 50; ++i) {
      world.Step(0.02f);
      for (const JointBreakEvent& e : world.JointBreaks()) {
        ++breaks;
        breakStep = i;
        EXPECT_EQ(e.joint, joint);
        EXPECT_EQ(e.user, &tag);
        EXPECT_GE(e.force, c.breakForce);
        if (c.breakForce > 0) {
          EXPECT_GT(e.force, c.breakForce);
        }
      }
    }
    EXPECT_EQ(breaks, c.breaks ? 1 : 0) << "break force " << c.breakForce;
    EXPECT_EQ(joint->IsBroken(), c.breaks);
    if (c.breaks) {
      EXPECT_EQ(breakStep, 0);
      EXPECT_LT(body->Position().y, 2.0f);  // fell once free
    } else {
      EXPECT_NEAR(body->Position().y, 3.0f, 0.02f);
      EXPECT_NEAR(glm::length(joint->CurrentForce()), 9.81f, 0.2f);
    }
  }
}

TEST(PhysicsSimJoint, ConnectedBodiesDoNotCollide) {
  SimWorld world;
  world.SetGravity(glm::vec3(0.0f));
  SimBody* a = DynamicBody(world, glm::vec3(0, 0, 0));
  SimBody* b = DynamicBody(world, glm::vec3(0.3f, 0, 0));
  world.CreateCollider(Box(glm::vec3(0.5f)), a);
  world.CreateCollider(Box(glm::vec3(0.5f)), b);
  JointSettings s;
  for (AxisMotion& m : s.angularMotion) m = AxisMotion::Locked;
  world.CreateJoint(b, a, s);
  for (int i = 0; i < 20; ++i) {
    world.Step(0.02f);
    EXPECT_TRUE(world.ContactEvents().empty());
  }
  EXPECT_NEAR(b->Position().x - a->Position().x, 0.3f, 1e-3f);
}

}  // namespace
}  // namespace engine::physics
