/*
 * Drops and pushes small bodies in a physics world and compares where they end up, how fast they
 * move and which contact events they raise with numbers worked out by hand. Each test builds its
 * own world, and the table-driven ones build one per case, so no cached contact or ignored pair
 * leaks into the next. Time advances in steps of 0.02 s. Contact events are read straight after
 * the step that raised them, because the list describes that step alone.
 */
#include <gtest/gtest.h>

#include "SimTestUtil.h"

namespace engine::physics {
namespace {

using namespace engine::physics::testing;

struct PlatformRig {
  SimWorld world;
  SimBody* platform = nullptr;
  SimBody* box = nullptr;
  PlatformRig() {
    BodyDesc pd;
    pd.kinematic = true;
    pd.pose.position = glm::vec3(0, 0, 0);
    platform = world.CreateBody(pd);
    world.CreateCollider(Box(glm::vec3(3.0f, 0.1f, 3.0f)), platform);
    // The platform's half height 0.1 plus the box's 0.25 puts the centre at 0.35, so the box
    // starts just touching and does not drop.
    box = DynamicBody(world, glm::vec3(0, 0.35f, 0));
    world.CreateCollider(Box(glm::vec3(0.25f)), box);
    for (int i = 0; i < 10; ++i) world.Step(0.02f);  // settle
  }
};

TEST(PhysicsSimContacts, KinematicPlatformCarriesWhatStandsOnIt) {
  PlatformRig rig;
  glm::vec3 boxStart = rig.box->Position();
  for (int i = 0; i < 50; ++i) {
    // The target is measured from the current position, so each step must complete its move before
    // the next is asked for: 50 moves of 0.02 m make the 1 m checked below.
    rig.platform->MovePosition(rig.platform->Position() + glm::vec3(0.02f, 0, 0));  // 1 m/s
    rig.world.Step(0.02f);
    EXPECT_NEAR(rig.platform->Velocity().x, 1.0f, 1e-3f);
  }
  EXPECT_NEAR(rig.platform->Position().x, 1.0f, 1e-4f);
  // The tolerance is wide because friction first has to bring the resting box up to the platform's
  // speed.
  EXPECT_NEAR(rig.box->Position().x - boxStart.x, 1.0f, 0.1f);
  EXPECT_NEAR(rig.box->Position().y, boxStart.y, 0.02f);
}

TEST(PhysicsSimContacts, PlatformThatJumpsBackEachStepCarriesAtItsSpeed) {
  PlatformRig rig;
  const glm::vec3 axis(0, 0, 1.5f);  // belt speed; things are carried along -axis
  glm::vec3 boxStart = rig.box->Position();
  for (int i = 0; i < 50; ++i) {
    glm::vec3 p = rig.platform->Position();
    // The jump forward must come before the move back. Teleport shifts the platform by 0.03 m,
    // then MovePosition returns it over the step, which gives a surface speed of 0.03 / 0.02 = 1.5
    // m/s along -z while the platform ends each step at the origin.
    rig.platform->Teleport(Pose{p + axis * 0.02f, rig.platform->Rotation()});
    rig.platform->MovePosition(rig.platform->Position() - axis * 0.02f);
    rig.world.Step(0.02f);
    EXPECT_NEAR(glm::length(rig.platform->Position()), 0.0f, 1e-5f);
  }
  float travelled = rig.box->Position().z - boxStart.z;
  EXPECT_NEAR(rig.box->Velocity().z, -1.5f, 0.2f);
  // One second at full belt speed would be 1.5 m; the bound leaves room for the box to get going.
  EXPECT_LT(travelled, -1.2f);
}

// The last call decides, and calls are not counted: one restore undoes two ignores, and a restore
// with nothing ignored changes nothing.
TEST(PhysicsSimContacts, IgnoreAndRestoreBetweenTwoCollidersStaysReversible) {
  enum Op { kIgnore, kRestore };
  struct Case {
    std::vector<Op> ops;
    bool ignored;
  };
  const Case cases[] = {{{kIgnore}, true},
                        {{kIgnore, kIgnore}, true},
                        {{kIgnore, kRestore}, false},
                        {{kIgnore, kIgnore, kRestore}, false},
                        {{kRestore}, false},
                        {{kIgnore, kRestore, kIgnore}, true},
                        {{kIgnore, kRestore, kIgnore, kRestore}, false}};
  for (const Case& c : cases) {
    SimWorld world;
    SimCollider* floor = Floor(world);
    SimBody* body = DynamicBody(world, glm::vec3(0, 0.25f, 0));
    SimCollider* box = world.CreateCollider(Box(glm::vec3(0.25f)), body);
    world.Step(0.02f);  // resting, with contact points cached
    for (Op op : c.ops) world.IgnoreCollision(floor, box, op == kIgnore);
    EXPECT_EQ(world.IsIgnored(floor, box), c.ignored);
    // The pair is unordered, so asking with the colliders swapped must give the same answer.
    EXPECT_EQ(world.IsIgnored(box, floor), c.ignored);
    // Half a second of free fall is about 1.2 m, well past the -0.5 checked for an ignored pair.
    for (int i = 0; i < 25; ++i) world.Step(0.02f);
    if (c.ignored) {
      EXPECT_LT(body->Position().y, -0.5f);  // fell through at once
    } else {
      EXPECT_NEAR(body->Position().y, 0.25f, 0.02f);
    }
  }
}

TEST(PhysicsSimContacts, IgnoredPairDropsStaleContactsAtOnce) {
  SimWorld world;
  SimCollider* floor = Floor(world);
  SimBody* body = DynamicBody(world, glm::vec3(0, 0.25f, 0));
  SimCollider* box = world.CreateCollider(Box(glm::vec3(0.25f)), body);
  world.Step(0.02f);
  world.IgnoreCollision(box, floor);
  float before = body->Velocity().y;
  world.Step(0.02f);
  EXPECT_NEAR(body->Velocity().y - before, -9.81f * 0.02f, 1e-6f);  // nothing held it up in this step
  // The dropped pair still ends with one Exit, so a listener that counts touching pairs stays
  // balanced.
  EXPECT_EQ(CountEvents(world, ContactPhase::Exit, floor, box), 1);
}

TEST(PhysicsSimContacts, IgnoringOnePairOfACompoundKeepsTheOthers) {
  SimWorld world;
  SimCollider* floor = Floor(world);
  SimBody* body = DynamicBody(world, glm::vec3(0, 0.25f, 0));
  SimCollider* left = world.CreateCollider(Box(glm::vec3(0.25f), glm::vec3(-1, 0, 0)), body);
  SimCollider* right = world.CreateCollider(Box(glm::vec3(0.25f), glm::vec3(1, 0, 0)), body);
  // Ignored before the first step, so the left box must never report an Enter.
  world.IgnoreCollision(left, floor);
  for (int i = 0; i < 30; ++i) {
    world.Step(0.02f);
    EXPECT_EQ(CountEvents(world, ContactPhase::Enter, floor, left), 0);
  }
  // The left side sank through the floor (its +x axis now points up); the right side still stands on it.
  EXPECT_GT(glm::dot(body->Rotation() * glm::vec3(1, 0, 0), glm::vec3(0, 1, 0)), 0.2f);
  bool rightTouches = false;
  // Either collider of a pair may come first in an event, so both sides are compared.
  for (const ContactEvent& e : world.ContactEvents()) rightTouches |= (e.a == right || e.b == right);
  EXPECT_TRUE(rightTouches);
}

TEST(PhysicsSimContacts, LayersThatTheMatrixSeparatesNeverTouch) {
  SimWorld world;
  Floor(world, 9);
  world.IgnoreLayerCollision(8, 9);
  // Set as (8, 9) and read as (9, 8): the matrix is symmetric, and layer 8 against itself is left
  // alone.
  EXPECT_TRUE(world.GetIgnoreLayerCollision(9, 8));
  EXPECT_FALSE(world.GetIgnoreLayerCollision(8, 8));
  BodyDesc d;
  d.pose.position = glm::vec3(-2, 0.25f, 0);
  d.layer = 8;
  SimBody* separated = world.CreateBody(d);
  world.CreateCollider(Box(glm::vec3(0.25f)), separated);
  d.pose.position = glm::vec3(2, 0.25f, 0);
  d.layer = 10;
  SimBody* kept = world.CreateBody(d);
  world.CreateCollider(Box(glm::vec3(0.25f)), kept);
  for (int i = 0; i < 25; ++i) {
    world.Step(0.02f);
    for (const ContactEvent& e : world.ContactEvents()) {
      EXPECT_NE(e.a->Body(), separated);
      EXPECT_NE(e.b->Body(), separated);
    }
  }
  EXPECT_LT(separated->Position().y, -0.5f);
  EXPECT_NEAR(kept->Position().y, 0.25f, 0.02f);
  // Restoring the layer pair lets it collide again.
  world.IgnoreLayerCollision(8, 9, false);
  separated->Teleport(Pose{glm::vec3(-2, 0.3f, 0), glm::quat(1, 0, 0, 0)});
  // The body has been falling for half a second; clearing its velocity makes this a plain 5 cm
  // drop onto the floor.
  separated->SetVelocity(glm::vec3(0.0f));
  for (int i = 0; i < 25; ++i) world.Step(0.02f);
  EXPECT_NEAR(separated->Position().y, 0.25f, 0.02f);
}

TEST(PhysicsSimContacts, TriggersReportAndDoNotPush) {
  struct Case {
    bool triggerOnBody;  // the trigger rides on the falling body instead of standing still
  };
  for (Case c : {Case{false}, Case{true}}) {
    SimWorld world;
    SimBody* ball = DynamicBody(world, glm::vec3(0, 3, 0));
    // Starts at the same height but 10 m to the side, out of reach of the volume, to show what an
    // undisturbed fall looks like.
    SimBody* reference = DynamicBody(world, glm::vec3(10, 3, 0));
    ColliderDesc volume = Box(glm::vec3(1.0f), glm::vec3(0, 0, 0));
    volume.isTrigger = true;
    SimCollider* trigger = nullptr;
    SimCollider* other = nullptr;
    if (c.triggerOnBody) {
      volume.shape.halfExtents = glm::vec3(0.3f);
      trigger = world.CreateCollider(volume, ball);
      other = world.CreateCollider(Box(glm::vec3(1.0f), glm::vec3(0, 0, 0)));
    } else {
      trigger = world.CreateCollider(volume);
      other = world.CreateCollider(Sphere(0.3f), ball);
    }
    world.CreateCollider(Sphere(0.3f), reference);
    int enter = 0, stay = 0, exit = 0;
    // In both cases the shapes reach 1 m and 0.3 m from their centres, so they overlap while the
    // ball is between y = 1.3 and -1.3. Falling from 3 it enters after about 0.59 s and leaves
    // after about 0.94 s, inside the 1.2 s run.
    for (int i = 0; i < 60; ++i) {
      world.Step(0.02f);
      for (const ContactEvent& e : world.ContactEvents()) {
        ASSERT_TRUE(e.trigger);
        ASSERT_TRUE((e.a == trigger && e.b == other) || (e.b == trigger && e.a == other));
        enter += e.phase == ContactPhase::Enter;
        stay += e.phase == ContactPhase::Stay;
        exit += e.phase == ContactPhase::Exit;
      }
      // Falls exactly as the untouched reference body does.
      ASSERT_EQ(ball->Velocity().y, reference->Velocity().y);
    }
    EXPECT_EQ(enter, 1);
    EXPECT_GT(stay, 2);
    EXPECT_EQ(exit, 1);
  }
}

TEST(PhysicsSimContacts, FrictionAndBouncinessAreAveraged) {
  // Sliding: friction 0 against 1 averages to 0.5 (a product would give 0).
  {
    SimWorld world;
    ColliderDesc floor = Box(glm::vec3(20.0f, 0.5f, 20.0f), glm::vec3(0, -0.5f, 0));
    floor.friction = 0.0f;
    world.CreateCollider(floor);
    SimBody* body = DynamicBody(world, glm::vec3(0, 0.25f, 0));
    ColliderDesc box = Box(glm::vec3(0.25f));
    box.friction = 1.0f;
    world.CreateCollider(box, body);
    // One step lets the box make contact before it is pushed.
    world.Step(0.02f);
    body->SetVelocity(glm::vec3(3, 0, 0));
    for (int i = 0; i < 10; ++i) world.Step(0.02f);
    // Speed lost is friction times g times time: 0.5 * 9.81 * 0.2 = 0.98, leaving about 2.02 m/s.
    // Without friction it would stay at 3.
    float expected = 3.0f - 0.5f * 9.81f * 0.2f;
    EXPECT_NEAR(body->Velocity().x, expected, 0.15f);
  }
  // Bouncing: 1 against 0 averages to 0.5.
  {
    SimWorld world;
    world.CreateCollider(Box(glm::vec3(20.0f, 0.5f, 20.0f), glm::vec3(0, -0.5f, 0)));
    SimBody* body = DynamicBody(world, glm::vec3(0, 1.5f, 0));
    ColliderDesc ball = Sphere(0.5f);
    ball.bounciness = 1.0f;
    world.CreateCollider(ball, body);
    float impact = 0.0f, rebound = 0.0f;
    for (int i = 0; i < 40; ++i) {
      float before = body->Velocity().y;
      world.Step(0.02f);
      // Only the first change from falling to rising counts; once rebound is set, later and
      // smaller bounces are skipped. The ball's underside falls 1 m, so it lands at about 4.4 m/s
      // after some 0.45 s of the 0.8 s run.
      if (before < 0.0f && body->Velocity().y > 0.0f && rebound == 0.0f) {
        impact = -before;
        rebound = body->Velocity().y;
      }
    }
    // Stops here if no bounce was seen, before the division by impact.
    ASSERT_GT(impact, 0.0f);
    EXPECT_NEAR(rebound / impact, 0.5f, 0.1f);
  }
}

}  // namespace
}  // namespace engine::physics
