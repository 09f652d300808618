// A flat block resting on a floor whose spin is set every step, as the puppet's uprighting
// sets a planted foot's: the contact solve takes the spin back out, and with contact points
// renewed each step what it leaves slides the block across the floor.
#include <gtest/gtest.h>

#include "SimTestUtil.h"

namespace engine::physics {
namespace {

using namespace engine::physics::testing;

struct Sole {
  SimWorld world;
  SimBody* body = nullptr;

  explicit Sole(bool anchors) {
    ColliderDesc floor = Box(glm::vec3(20.0f, 0.5f, 20.0f), glm::vec3(0.0f, -0.5f, 0.0f));
    floor.friction = 0.6f;
    world.CreateCollider(floor);
    BodyDesc d;
    d.pose.position = glm::vec3(0.0f, 0.05f, 0.0f);
    d.maxAngularVelocity = 100.0f;
    d.frictionAnchors = anchors;
    body = world.CreateBody(d);
    ColliderDesc sole = Box(glm::vec3(0.1f, 0.05f, 0.2f));
    sole.friction = 0.6f;
    world.CreateCollider(sole, body);
    for (int i = 0; i < 50; ++i) world.Step(0.02f);  // settled
  }

  // How far the block goes in `seconds` with its spin set before every step.
  float Creep(float seconds) {
    const glm::vec3 start = body->Position();
    for (int i = 0; i < static_cast<int>(seconds / 0.02f + 0.5f); ++i) {
      body->SetAngularVelocity(glm::vec3(2.7f, 0.0f, 0.7f));
      world.Step(0.02f);
    }
    glm::vec3 d = body->Position() - start;
    d.y = 0.0f;
    return glm::length(d);
  }
};

TEST(PhysicsFrictionAnchors, ABlockSpunEveryStepCreepsWithoutAnchorsAndStaysWithThem) {
  Sole plain(false);
  EXPECT_FALSE(plain.body->FrictionAnchors());
  EXPECT_GT(plain.Creep(20.0f), 0.5f);

  Sole anchored(true);
  EXPECT_TRUE(anchored.body->FrictionAnchors());
  EXPECT_LT(anchored.Creep(20.0f), 0.01f);
}

// Switched on a body already resting, the anchors hold the points it makes from then on;
// switched off, the creep comes back.
TEST(PhysicsFrictionAnchors, SwitchedOnAndOffOnABodyAlreadyResting) {
  Sole sole(false);
  sole.body->SetFrictionAnchors(true);
  EXPECT_LT(sole.Creep(10.0f), 0.02f);
  sole.body->SetFrictionAnchors(false);
  EXPECT_GT(sole.Creep(10.0f), 0.1f);
}

}  // namespace
}  // namespace engine::physics
