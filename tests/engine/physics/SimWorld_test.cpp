/*
 * Steps small simulated worlds and compares the outcome with values worked out by hand: free fall,
 * contact events, drag, force modes, centre of mass, resting heights and layer filtering. Most
 * cases follow one path: build a world, attach colliders to bodies, set velocities or forces, call
 * Step, then read the bodies or the events of that step. Two tests ask for more than closeness and
 * compare poses byte for byte, which makes the order of creation and of calls part of their input.
 */
#include <cmath>
#include <cstring>

#include <gtest/gtest.h>

#include "SimTestUtil.h"

namespace engine::physics {
namespace {

using namespace engine::physics::testing;

// One step changes the speed by g times dt, whatever the mass: 0.02 s gives -0.1962 for both 1 kg
// and 2 kg. The comparison is exact, so a rounding change in how gravity is applied shows up here.
TEST(PhysicsSimWorld, OneStepOfFreeFallGivesGravityTimesStep) {
  struct Case {
    float mass, dt;
  };
  for (Case c : {Case{1.0f, 0.02f}, Case{2.0f, 0.02f}, Case{0.5f, 0.01f}, Case{1.0f, 1.0f / 60.0f}}) {
    SimWorld world;
    SimBody* body = DynamicBody(world, glm::vec3(0, 10, 0), c.mass);
    world.CreateCollider(Sphere(0.5f), body);
    world.Step(c.dt);
    EXPECT_EQ(body->Velocity().y, -9.81f * c.dt) << "mass " << c.mass;
    EXPECT_EQ(body->Velocity().x, 0.0f);
  }
}

TEST(PhysicsSimWorld, DropHitsGroundAtFreeFallSpeedWithOneEnterAndOneExit) {
  for (float h : {0.5f, 1.0f, 2.0f, 5.0f}) {
    SimWorld world;
    SimCollider* floor = Floor(world);
    // The ball's radius is 0.5, so its underside starts h above the floor and h is the true fall
    // height.
    SimBody* body = DynamicBody(world, glm::vec3(0, h + 0.5f, 0));
    SimCollider* ball = world.CreateCollider(Sphere(0.5f), body);
    int enters = 0, exits = 0;
    float impact = 0.0f;
    // Three seconds in all. The longest fall, 5 m, takes about one, which leaves time to come to
    // rest without a second Enter.
    for (int i = 0; i < 150; ++i) {
      world.Step(0.02f);
      for (const ContactEvent& e : world.ContactEvents()) {
        if (e.phase == ContactPhase::Enter) {
          ++enters;
          impact = glm::length(e.relativeVelocity);
          EXPECT_GT(e.pointCount, 0u);
          EXPECT_GT(glm::length(e.impulse), 0.0f);
        }
        if (e.phase == ContactPhase::Exit) ++exits;
      }
    }
    EXPECT_EQ(enters, 1) << "h " << h;
    EXPECT_EQ(exits, 0) << "h " << h;
    // From v² = 2gh: h = 2 gives about 6.26 m/s, with 5% allowed because contact is only noticed
    // at whole steps.
    float expected = std::sqrt(2.0f * 9.81f * h);
    EXPECT_NEAR(impact, expected, 0.05f * expected) << "h " << h;
    EXPECT_NEAR(body->Position().y, 0.5f, 0.02f);

    // Lifted off: one exit.
    body->SetVelocity(glm::vec3(0, 6, 0));
    // In these 0.2 s gravity takes about 2 m/s off the 6, so the ball is still rising at the end
    // and cannot land for another Enter.
    for (int i = 0; i < 10; ++i) {
      world.Step(0.02f);
      exits += CountEvents(world, ContactPhase::Exit, floor, ball);
      enters += CountEvents(world, ContactPhase::Enter, floor, ball);
    }
    EXPECT_EQ(exits, 1) << "h " << h;
    EXPECT_EQ(enters, 1) << "h " << h;
  }
}

TEST(PhysicsSimWorld, ContactNormalPointsTowardTheFirstCollider) {
  SimWorld world;
  SimCollider* floor = Floor(world);
  // A ball of radius 0.5 centred at 0.5 just touches the floor, so the first step already reports
  // the contact.
  SimBody* body = DynamicBody(world, glm::vec3(0, 0.5f, 0));
  SimCollider* ball = world.CreateCollider(Sphere(0.5f), body);
  world.Step(0.02f);
  // The event is read by index below, so the test has to stop here if there is none.
  ASSERT_EQ(world.ContactEvents().size(), 1u);
  const ContactEvent& e = world.ContactEvents()[0];
  ASSERT_EQ(e.a, floor);  // created first, smaller id
  ASSERT_EQ(e.b, ball);
  const ContactPoint& p = world.EventPoints()[e.firstPoint];
  EXPECT_NEAR(p.normal.y, -1.0f, 1e-4f);  // from the ball toward the floor
  EXPECT_NEAR(p.point.y, 0.0f, 0.02f);
}

TEST(PhysicsSimWorld, TeleportDestroyAndDisableRaiseExit) {
  enum Action { kTeleport, kDestroyCollider, kDestroyBody };
  for (Action action : {kTeleport, kDestroyCollider, kDestroyBody}) {
    SimWorld world;
    SimCollider* floor = Floor(world);
    SimBody* body = DynamicBody(world, glm::vec3(0, 0.5f, 0));
    SimCollider* ball = world.CreateCollider(Sphere(0.5f), body);
    world.Step(0.02f);
    ASSERT_EQ(CountEvents(world, ContactPhase::Enter, floor, ball), 1);
    // Read while the ball still exists: two of the actions destroy it, and after that only the id
    // can tell its event apart.
    uint32_t ballId = ball->Id();
    if (action == kTeleport) body->Teleport(Pose{glm::vec3(0, 5, 0), glm::quat(1, 0, 0, 0)});
    if (action == kDestroyCollider) world.DestroyCollider(ball);
    if (action == kDestroyBody) world.DestroyBody(body);
    // The exit is looked for after the next step, not straight after the action.
    world.Step(0.02f);
    int exits = 0;
    for (const ContactEvent& e : world.ContactEvents()) {
      if (e.phase == ContactPhase::Exit && (e.idA == ballId || e.idB == ballId)) ++exits;
    }
    EXPECT_EQ(exits, 1) << "action " << action;
  }
}

TEST(PhysicsSimWorld, DragSlowsByOneOverOnePlusDragTimesStep) {
  SimWorld world;
  world.SetGravity(glm::vec3(0.0f));
  SimBody* body = DynamicBody(world, glm::vec3(0.0f));
  body->SetDrag(2.0f);
  body->SetVelocity(glm::vec3(10, 0, 0));
  world.Step(0.02f);
  // 10 / 1.04 is about 9.615. Dividing, rather than multiplying by 1 - drag * dt, keeps the speed
  // from changing sign at large drag.
  EXPECT_FLOAT_EQ(body->Velocity().x, 10.0f / (1.0f + 2.0f * 0.02f));
}

TEST(PhysicsSimWorld, MassMustBePositive) {
  SimWorld world;
  SimBody* body = DynamicBody(world, glm::vec3(0.0f), 3.0f);
  // NaN is listed because it compares false with everything, so a check for mass <= 0 alone would
  // let it in. A refused value leaves the old mass of 3 in place.
  for (float bad : {0.0f, -1.0f, std::nanf("")}) {
    EXPECT_FALSE(body->SetMass(bad));
    EXPECT_EQ(body->Mass(), 3.0f);
  }
  EXPECT_TRUE(body->SetMass(0.25f));
  EXPECT_EQ(body->Mass(), 0.25f);
}

TEST(PhysicsSimWorld, AngularSpeedIsCappedPerBody) {
  SimWorld world;
  world.SetGravity(glm::vec3(0.0f));
  SimBody* body = DynamicBody(world, glm::vec3(0.0f));
  world.CreateCollider(Box(glm::vec3(0.5f)), body);
  body->SetMaxAngularVelocity(5.0f);
  body->SetAngularVelocity(glm::vec3(0, 40, 0));
  // The cap holds as soon as the speed is set, before any step: 40 becomes 5.
  EXPECT_NEAR(glm::length(body->AngularVelocity()), 5.0f, 1e-4f);
  // Pushes the speed past the cap by another route, so the limit must also hold after a step.
  body->AddTorque(glm::vec3(0, 100, 0), ForceMode::VelocityChange);
  world.Step(0.02f);
  EXPECT_LE(glm::length(body->AngularVelocity()), 5.0f + 1e-4f);
}

TEST(PhysicsSimWorld, ForceModesChangeVelocityAsDocumented) {
  struct Case {
    ForceMode mode;
    float expected;  // velocity after one 0.02 s step for 10 units on a 2 kg body
  };
  // Expected speeds are 0.1, 0.2, 5 and 10: Force and Impulse divide by the 2 kg mass, Force and
  // Acceleration are multiplied by the step.
  for (Case c : {Case{ForceMode::Force, 10.0f / 2.0f * 0.02f}, Case{ForceMode::Acceleration, 10.0f * 0.02f},
                 Case{ForceMode::Impulse, 10.0f / 2.0f}, Case{ForceMode::VelocityChange, 10.0f}}) {
    SimWorld world;
    world.SetGravity(glm::vec3(0.0f));
    SimBody* body = DynamicBody(world, glm::vec3(0.0f), 2.0f);
    world.CreateCollider(Box(glm::vec3(0.5f)), body);
    body->AddForce(glm::vec3(10, 0, 0), c.mode);
    world.Step(0.02f);
    EXPECT_NEAR(body->Velocity().x, c.expected, 1e-5f);
    // Off-centre: the same push also turns the body.
    SimBody* other = DynamicBody(world, glm::vec3(5, 0, 0), 2.0f);
    world.CreateCollider(Box(glm::vec3(0.5f)), other);
    // The push acts 0.5 above the centre. The lever (0, 0.5, 0) crossed with the force (10, 0, 0)
    // points along -z, hence the negative spin expected below.
    other->AddForceAtPosition(glm::vec3(10, 0, 0), glm::vec3(5, 0.5f, 0), c.mode);
    world.Step(0.02f);
    EXPECT_LT(other->AngularVelocity().z, 0.0f);
  }
}

TEST(PhysicsSimWorld, CentreOfMassOffsetIsKept) {
  SimWorld world;
  BodyDesc d;
  d.pose.position = glm::vec3(1, 2, 3);
  SimBody* body = world.CreateBody(d);
  // The box sits one unit above the pivot and moves the centre of mass there: (0, 1, 0) locally,
  // (1, 3, 3) in the world. Position still reports the pivot.
  world.CreateCollider(Box(glm::vec3(0.5f), glm::vec3(0, 1, 0)), body);
  EXPECT_NEAR(glm::length(body->CenterOfMass() - glm::vec3(0, 1, 0)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(body->WorldCenterOfMass() - glm::vec3(1, 3, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(body->Position() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
  // An explicit centre replaces the one taken from the collider; the pivot must stay where it is.
  body->SetCenterOfMass(glm::vec3(0, -1, 0));
  EXPECT_NEAR(glm::length(body->WorldCenterOfMass() - glm::vec3(1, 1, 3)), 0.0f, 1e-5f);
  EXPECT_NEAR(glm::length(body->Position() - glm::vec3(1, 2, 3)), 0.0f, 1e-5f);
}

// Same inputs into a fresh world give the same poses, bit for bit.
std::vector<float> RunScene() {
  SimWorld world;
  Floor(world);
  SimBody* prev = nullptr;
  std::vector<SimBody*> bodies;
  for (int i = 0; i < 5; ++i) {
    SimBody* b = DynamicBody(world, glm::vec3(0.1f * i, 1.0f + 0.6f * i, 0.05f * i));
    world.CreateCollider(Capsule(0.2f, 0.6f, 1), b);
    if (prev) {
      JointSettings s;
      // Half the capsule's height below its centre, so the joint sits at its lower end; bodies are
      // 0.6 apart in y, which puts the previous capsule's upper end at the same height.
      s.anchor = glm::vec3(0, -0.3f, 0);
      s.slerpDrive = JointDrive{800.0f, 20.0f, kInfinity};
      s.targetRotation = glm::angleAxis(0.3f, glm::vec3(0, 0, 1));
      world.CreateJoint(b, prev, s);
    }
    prev = b;
    bodies.push_back(b);
  }
  std::vector<float> out;
  for (int step = 0; step < 120; ++step) {
    bodies[2]->AddForce(glm::vec3(std::sin(step * 0.1f), 0, 0), ForceMode::Impulse);
    world.Step(0.02f);
  }
  for (SimBody* b : bodies) {
    Pose p = b->GetPose();
    out.insert(out.end(), {p.position.x, p.position.y, p.position.z, p.rotation.w, p.rotation.x,
                           p.rotation.y, p.rotation.z});
  }
  return out;
}

TEST(PhysicsSimWorld, FreshWorldsReplayBitForBit) {
  std::vector<float> a = RunScene();
  std::vector<float> b = RunScene();
  // Sizes first: memcmp reads a.size() floats from both buffers.
  ASSERT_EQ(a.size(), b.size());
  EXPECT_EQ(0, std::memcmp(a.data(), b.data(), a.size() * sizeof(float)));
}

}  // namespace
}  // namespace engine::physics

namespace engine::physics {
namespace {

using namespace engine::physics::testing;

// Each shape, dropped on the floor, comes to rest at the height its size gives.
TEST(PhysicsSimWorld, ShapesRestAtTheirSize) {
  // Corners of a block with half height 0.2, which is the rest height expected of the hull.
  ColliderDesc hull;
  hull.shape.type = ShapeType::ConvexMesh;
  for (float x : {-0.3f, 0.3f})
    for (float y : {-0.2f, 0.2f})
      for (float z : {-0.3f, 0.3f}) hull.shape.vertices.push_back(glm::vec3(x, y, z));
  struct Case {
    const char* name;
    ColliderDesc desc;
    float restHeight;  // of the body's pivot
  };
  // Rest height is the distance from the pivot down to the lowest point. Off centre, the box's
  // middle is 0.5 below the pivot and its half height is 0.3, so 0.8; a standing capsule gives
  // half its height, a lying one its radius.
  const Case cases[] = {
      {"box", Box(glm::vec3(0.4f, 0.25f, 0.4f)), 0.25f},
      {"box off centre", Box(glm::vec3(0.3f), glm::vec3(0, -0.5f, 0)), 0.8f},
      {"sphere", Sphere(0.35f), 0.35f},
      {"capsule standing", Capsule(0.2f, 1.0f, 1), 0.5f},
      {"capsule along x", Capsule(0.2f, 1.0f, 0), 0.2f},
      {"capsule along z", Capsule(0.2f, 1.0f, 2), 0.2f},
      {"convex hull", hull, 0.2f},
  };
  for (const Case& c : cases) {
    SimWorld world;
    Floor(world);
    // Released 0.3 above the rest height, so a shape of the wrong size would stop somewhere else.
    SimBody* body = DynamicBody(world, glm::vec3(0, c.restHeight + 0.3f, 0));
    world.CreateCollider(c.desc, body);
    for (int i = 0; i < 100; ++i) world.Step(0.02f);
    EXPECT_NEAR(body->Position().y, c.restHeight, 0.02f) << c.name;
    EXPECT_LT(std::fabs(body->Velocity().y), 0.05f) << c.name;  // lying capsules may roll
  }
}

TEST(PhysicsSimWorld, TriangleMeshGroundCarriesBodies) {
  SimWorld world;
  ColliderDesc ground;
  ground.shape.type = ShapeType::TriangleMesh;
  ground.shape.vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
  // Both triangles are wound so that the cross product of their edges points up, toward the
  // falling box.
  ground.shape.indices = {0, 2, 1, 0, 3, 2};
  world.CreateCollider(ground);
  SimBody* body = DynamicBody(world, glm::vec3(0, 1, 0));
  world.CreateCollider(Box(glm::vec3(0.25f)), body);
  for (int i = 0; i < 80; ++i) world.Step(0.02f);
  EXPECT_NEAR(body->Position().y, 0.25f, 0.02f);
}

TEST(PhysicsSimWorld, SolverIterationsFollowTheMostDemandingBody) {
  SimWorld world;
  SimBody* a = DynamicBody(world, glm::vec3(0.0f));
  world.Step(0.02f);
  // The count a body brings when it sets none; it was read after a step, as the next check is too.
  EXPECT_EQ(world.Native().getSolverInfo().m_numIterations, 6);
  a->SetSolverIterations(25);
  world.Step(0.02f);
  EXPECT_EQ(world.Native().getSolverInfo().m_numIterations, 25);
  a->SetSolverIterations(0);  // at least one
  EXPECT_EQ(a->SolverIterations(), 1);
}

TEST(PhysicsSimWorld, KinematicBodiesDoNotTouchStaticOnes) {
  SimWorld world;
  Floor(world);
  BodyDesc d;
  d.kinematic = true;
  // The platform's underside is at 0.1 - 0.2 = -0.1, inside the floor, so the pair overlaps and
  // would raise events if it were not filtered out.
  d.pose.position = glm::vec3(0, 0.1f, 0);
  SimBody* platform = world.CreateBody(d);
  world.CreateCollider(Box(glm::vec3(1.0f, 0.2f, 1.0f)), platform);
  for (int i = 0; i < 5; ++i) {
    world.Step(0.02f);
    EXPECT_TRUE(world.ContactEvents().empty());
  }
  EXPECT_NEAR(platform->Position().y, 0.1f, 1e-6f);
}

}  // namespace
}  // namespace engine::physics

namespace engine::physics {
namespace {

using namespace engine::physics::testing;

// Bodies that only follow their moves on a layer that touches nothing (a replay's ghost)
// must leave the rest of the world exactly as it would be without them: their place in the
// broadphase tree changed the order in which the others' pairs were found, so a pile of boxes
// came to rest a few bits apart, and a walking puppet's task time moved by tenths of a second.
struct Pile {
  static constexpr int kGhostLayer = 14;
  SimWorld world;
  std::vector<SimBody*> boxes, ghosts;

  Pile() {
    // Covers all 32 layers, the ghosts' own included, so ghosts do not touch one another either.
    for (int layer = 0; layer < 32; ++layer) world.IgnoreLayerCollision(kGhostLayer, layer);
    Floor(world);
    // Boxes are 0.4 high and start 0.45 apart in y, so none overlap at first. The shifts in x and
    // z make them tumble over each other, which makes the result sensitive to the order in which
    // pairs are solved.
    for (int i = 0; i < 16; ++i) {
      SimBody* b = DynamicBody(world, glm::vec3(0.3f * (i % 4) - 0.45f, 0.6f + 0.45f * i, 0.25f * (i % 3) - 0.25f));
      world.CreateCollider(Box(glm::vec3(0.2f)), b);
      boxes.push_back(b);
    }
  }
  void AddGhosts(int n) {
    for (int i = 0; i < n; ++i) {
      BodyDesc d;
      d.kinematic = true;
      d.layer = kGhostLayer;
      d.pose.position = glm::vec3(0.2f * i, 0.5f, 0.0f);
      SimBody* g = world.CreateBody(d);
      world.CreateCollider(Box(glm::vec3(0.25f), glm::vec3(0.0f), kGhostLayer), g);
      ghosts.push_back(g);
    }
  }
  // Moves are requested before the step that carries them out. With no ghosts this is a plain
  // step, so both piles run the same code.
  void Step(int frame) {
    for (size_t i = 0; i < ghosts.size(); ++i)
      ghosts[i]->MovePosition(glm::vec3(std::sin(0.05f * frame + static_cast<float>(i)), 0.4f + 0.01f * frame, 0.0f));
    world.Step(0.02f);
  }
};

TEST(PhysicsSimWorld, BodiesOnALayerThatTouchesNothingChangeNoOtherBodysResult) {
  Pile plain, haunted;
  for (int frame = 0; frame < 200; ++frame) {
    // Ghosts come and go in mid-run, while boxes are moving, because adding and removing bodies
    // could disturb the order of pairs as much as their motion.
    if (frame == 10) haunted.AddGhosts(6);
    if (frame == 150) {  // a ghost goes while the pile settles
      // Destroyed through the pointer first, then dropped from the list, so that Step never moves
      // a body that is gone.
      haunted.world.DestroyBody(haunted.ghosts.back());
      haunted.ghosts.pop_back();
    }
    plain.Step(frame);
    haunted.Step(frame);
  }
  // Compares the bytes of position and rotation separately, so any padding in Pose plays no part.
  for (size_t i = 0; i < plain.boxes.size(); ++i) {
    const Pose a = plain.boxes[i]->GetPose(), b = haunted.boxes[i]->GetPose();
    EXPECT_EQ(std::memcmp(&a.position, &b.position, sizeof a.position), 0) << "box " << i;
    EXPECT_EQ(std::memcmp(&a.rotation, &b.rotation, sizeof a.rotation), 0) << "box " << i;
  }
  // The ghosts still go where they are moved.
  const glm::vec3 last(std::sin(0.05f * 199), 0.4f + 0.01f * 199, 0.0f);
  EXPECT_EQ(haunted.ghosts[0]->Position(), last);
}

TEST(PhysicsSimWorld, ALayerThatTouchesSomethingAgainBringsItsBodiesBackIntoContact) {
  Pile pile;
  pile.AddGhosts(1);
  SimBody* ghost = pile.ghosts[0];
  SimBody* box = pile.boxes[0];
  // Steps the world directly instead of through Pile::Step, so the ghost stays put until its
  // sweep.
  for (int frame = 0; frame < 100; ++frame) pile.world.Step(0.02f);  // the pile settles
  const glm::vec3 rest = box->Position();
  pile.world.IgnoreLayerCollision(Pile::kGhostLayer, 0, false);
  // The ghost sweeps through the bottom box: it now pushes it.
  for (int frame = 0; frame < 30; ++frame) {
    // Runs from 1.0 before the box's rest position to 0.45 past it. Half widths of 0.25 and 0.2
    // meet at a distance of about 0.45, near frame 11, so the rest of the sweep pushes.
    ghost->MovePosition(rest + glm::vec3(-1.0f + 0.05f * frame, 0.0f, 0.0f));
    pile.world.Step(0.02f);
  }
  EXPECT_GT(glm::length(box->Position() - rest), 0.1f);
}

}  // namespace
}  // namespace engine::physics
