// The free-move controller and the test camera, driven by injected keys and mouse motion.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputAxes.h"
#include "game/sandbox/Puppeteer.h"
#include "game/sandbox/TestingCamera.h"
#include "tests/game/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using Varnholt::Strideon::Gameplay::Controls::Puppeteer;
using Varnholt::Testing::TestingCamera;

// Two fixtures check per-step motion against hand-worked numbers. The controller tests put a
// Puppeteer on a floating box and mostly call its pre- and post-physics hooks directly, so each
// case picks its own step length and sees one step's effect. The camera tests put a TestingCamera
// on the fixture's camera and run it through whole frames. In both, queued keys count only after
// an input update: the first fixture's Hold runs one itself, the second leaves it to the next
// Frame.
class FreeMoveTest : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    body = Box({0, 2, 0}, 3.0f);
    // With gravity on, the frames run by some tests would add a fall to the velocity the
    // controller sets.
    body->SetUseGravity(false);
    puppeteer = body->GetGameObject().AddComponent<Puppeteer>();
    puppeteer->Body = body;
  }
  // Holds exactly `keys` (the others up) and takes the input.
  void Hold(std::initializer_list<const char*> keys) {
    // Every key in this list is written on each call, so nothing stays down from an earlier case.
    // A key missing from the list would be ignored silently.
    for (const char* k : {"w", "a", "s", "d", "space", "leftCtrl", "leftShift"}) {
      bool down = false;
      for (const char* h : keys) down = down || std::string(h) == k;
      Key(k, down);
    }
    // The direct PrePhysicsStep calls run no frame, so the keys have to be taken here.
    engine::InputSystem::Get().Update();
  }
  engine::Rigidbody* body = nullptr;
  Puppeteer* puppeteer = nullptr;
};

TEST_F(FreeMoveTest, KeysSetTheTargetVelocityAndTheBlendIsTwentyTimesTheStep) {
  struct Case {
    const char* name;
    std::initializer_list<const char*> keys;
    float dt;
    Vec3 velocity;  // from rest, after one step
  };
  // Each axis's share of 2 m/s on a diagonal, about 1.414.
  const float d = 2.0f * std::sqrt(0.5f);
  // The blend is 20 * dt, at most 1. At 0.02 s it is 0.4, so W gives 0.4 * 2 = 0.8 m/s; at 0.05 s
  // it is 1 and the target is reached; at 0.2 s it would be 4 and overshoot without the clamp.
  const Case cases[] = {
      {"none", {}, 0.02f, {0, 0, 0}},
      {"W and S cancel", {"w", "s"}, 0.02f, {0, 0, 0}},
      {"W: 40 % of the way at 0.02 s", {"w"}, 0.02f, {0, 0, 0.8f}},
      {"W and D: diagonal at 2 m/s", {"w", "d"}, 0.05f, {d, 0, d}},
      {"A", {"a"}, 0.05f, {-2, 0, 0}},
      {"Shift alone", {"leftShift"}, 0.05f, {0, 0, 0}},
      {"Shift doubles", {"leftShift", "s"}, 0.05f, {0, 0, -4}},
      {"a long step is clamped to the target", {"d"}, 0.2f, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    body->SetVelocity(Vec3(0));
    Hold(c.keys);
    puppeteer->PrePhysicsStep(c.dt);
    EXPECT_LT(glm::distance(body->Velocity(), c.velocity), 1e-5f) << c.name;
  }
}

TEST_F(FreeMoveTest, MovesAlongItsOwnAxesAndDampsFalling) {
  body->GetTransform().SetRotation(engine::math::FromEuler({0, 90, 0}));
  Hold({"w"});
  puppeteer->PrePhysicsStep(0.05f);
  EXPECT_LT(glm::distance(body->Velocity(), Vec3(2, 0, 0)), 1e-5f) << "forward is +x after a quarter turn";
  body->GetTransform().SetRotation(engine::math::FromEuler({-30, 0, 0}));  // pitched up
  // Forward now has a y part of sin 30° = 0.5, so 2 m/s gives 1 m/s upward. The full blend at 0.05
  // s leaves nothing of the earlier velocity.
  puppeteer->PrePhysicsStep(0.05f);
  EXPECT_NEAR(body->Velocity().y, 1.0f, 1e-4f) << "a tilted body moves along its tilted axis";
  Hold({});
  body->SetVelocity({0, -5, 0});
  // The vertical speed is blended towards zero as well: -5 * (1 - 0.4) = -3.
  puppeteer->PrePhysicsStep(0.02f);
  EXPECT_NEAR(body->Velocity().y, -3.0f, 1e-5f);
}

TEST_F(FreeMoveTest, SlowBodyStopsAfterTheStep) {
  struct Case {
    float speed;
    bool stops;
  } cases[] = {{0.099f, true}, {0.101f, false}, {0.0f, true}};
  // The cases straddle a threshold of 0.1 m/s. Only linear velocity is stopped; the spin set below
  // must survive.
  for (const Case& c : cases) {
    body->SetVelocity({0, 0, c.speed});
    body->SetAngularVelocity({0, 1, 0});
    puppeteer->PostPhysicsStep(kStep);
    EXPECT_EQ(body->Velocity().z == 0.0f, c.stops) << c.speed;
    EXPECT_NEAR(body->AngularVelocity().y, 1.0f, 1e-5f);
  }
  // With no key held the blend brings it to exactly zero in a few steps.
  Hold({});
  // Each 0.02 s step keeps 0.6 of the speed: 0.6, 0.36, 0.216, 0.130, 0.078. The fifth falls under
  // the threshold and is zeroed, which the blend alone would not do.
  body->SetVelocity({1, 0, 0});
  Frame(10);
  EXPECT_EQ(body->Velocity(), Vec3(0));
}

TEST_F(FreeMoveTest, MouseXTurnsTenDegreesPerUnitInEveryStep) {
  Set(*mouse, "delta", Vec2(30, 0));  // 3 units at the default sensitivity
  engine::InputSystem::Get().Update();
  puppeteer->PrePhysicsStep(kStep);
  EXPECT_NEAR(engine::math::ToEuler(body->GetTransform().Rotation()).y, 30.0f, 1e-3f);
  puppeteer->PrePhysicsStep(kStep);
  EXPECT_NEAR(engine::math::ToEuler(body->GetTransform().Rotation()).y, 60.0f, 1e-3f)
      << "the same motion turns it again in a second step of the frame";
  // The turn is written to the rotation itself and leaves no spin for physics to carry on.
  EXPECT_EQ(body->AngularVelocity(), Vec3(0));
  // An update with no new mouse event clears the motion, so the next step must not turn the body.
  engine::InputSystem::Get().Update();
  puppeteer->PrePhysicsStep(kStep);
  EXPECT_NEAR(engine::math::ToEuler(body->GetTransform().Rotation()).y, 60.0f, 1e-3f);
}

TEST_F(FreeMoveTest, WithoutABodyOneErrorAndNothingMoves) {
  engine::LogCapture log;
  puppeteer->Body = nullptr;
  Hold({"w"});
  // The error must come once, not once per frame.
  Frame(5);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(body->Velocity(), Vec3(0));
}

class TestCameraTest : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    target = &engine::GameObject::Create("Target")->GetTransform();
    target->SetPosition({4, 0, 6});
    mover = camera->GetGameObject().AddComponent<TestingCamera>();
    mover->Target = target;
  }
  // Queues the keys without an input update, so they take effect in the next Frame.
  void Hold(std::initializer_list<const char*> keys) {
    for (const char* k : {"w", "a", "s", "d", "space", "leftCtrl", "leftShift"}) {
      bool down = false;
      for (const char* h : keys) down = down || std::string(h) == k;
      Key(k, down);
    }
  }
  engine::Transform* target = nullptr;
  TestingCamera* mover = nullptr;
};

TEST_F(TestCameraTest, FollowCoversTheFractionDtOfTheWayAndNeverTurns) {
  engine::Transform& t = camera->GetTransform();
  t.SetRotation(engine::math::FromEuler({10, 20, 0}));
  const engine::Quat q = t.Rotation();
  mover->Zoom = 5;
  mover->Offset = {0, 1, 0};
  // Computed once, which holds only while the target stands still and the camera keeps its
  // rotation.
  const Vec3 goal = target->Position() - t.Forward() * 5.0f + Vec3(0, 1, 0);
  Vec3 p = t.Position();
  for (int i = 0; i < 3; ++i) {
    Frame();
    // The same recurrence the camera should follow: each frame closes 2 % of the remaining gap at
    // 0.02 s.
    p += (goal - p) * kStep;
    EXPECT_LT(glm::distance(t.Position(), p), 1e-4f) << "frame " << i;
  }
  EXPECT_EQ(t.Rotation(), q);
  // Zoom 0 and no offset: onto the target itself.
  mover->Zoom = 0;
  mover->Offset = Vec3(0);
  // 0.98^1000 is about 2e-9, so even a gap of many metres shrinks far below the tolerance.
  Frame(1000);
  EXPECT_LT(glm::distance(t.Position(), target->Position()), 1e-4f);
}

TEST_F(TestCameraTest, FreeFlyAtFiveMetresPerSecondPerAxis) {
  // Switches from following the target to flying by keys.
  mover->OrbitCamera = false;
  struct Case {
    const char* name;
    std::initializer_list<const char*> keys;
    // Axes add without normalising, so two give sqrt(2) * 5, about 7.07 m/s. Shift doubles the
    // speed but moves nothing alone.
    float speed;
  } cases[] = {{"none", {}, 0},
               {"W and D", {"w", "d"}, std::sqrt(2.0f) * 5},
               {"W, D and Space", {"w", "d", "space"}, std::sqrt(3.0f) * 5},
               {"W and S cancel", {"w", "s"}, 0},
               {"Shift alone", {"leftShift"}, 0},
               {"Shift and Control", {"leftShift", "leftCtrl"}, 10}};
  for (const Case& c : cases) {
    Hold(c.keys);
    Frame();  // takes the keys
    // Measured only after the frame that takes the keys, so the previous case's motion stays out
    // of the distance.
    const Vec3 before = camera->GetTransform().Position();
    Frame();
    EXPECT_NEAR(glm::distance(camera->GetTransform().Position(), before) / kStep, c.speed, 1e-3f) << c.name;
  }
}

TEST_F(TestCameraTest, FollowWithoutATargetLogsOnceAndStays) {
  engine::LogCapture log;
  mover->Target = nullptr;
  const Vec3 p = camera->GetTransform().Position();
  Frame(4);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(camera->GetTransform().Position(), p);
}

}  // namespace
}  // namespace sandbox_test
