/*
 * Drives a MenuCamera by hand through Follow and compares where it lands with a goal 5 m behind
 * the target, measured along the camera's own view axis. The fixture builds a fresh target and
 * camera for each test and resets the static Clock before and after it, so no clock state carries
 * over. The last test hands control to the clock and lets engine frames move the camera instead.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/core/Clock.h"
#include "game/puppet/MenuCamera.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::Gameplay {
namespace {

using engine::Vec3;

class MenuCameraTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Systems::Clock::ResetForTests();
    target = &engine::GameObject::Create("Target")->GetTransform();
    target->SetPosition({2, 1, 0});
    camera = engine::GameObject::Create("Camera")->AddComponent<MenuCamera>();
    camera->Target = target;
    camera->Zoom = 5;
    camera->GetTransform().SetPosition({0, 0, 0});  // looks along +z
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Systems::Clock::ResetForTests();
  }
  Vec3 Position() const { return camera->GetTransform().Position(); }
  engine::Transform* target = nullptr;
  MenuCamera* camera = nullptr;
};

void ExpectNear(Vec3 a, Vec3 b, float tol = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST_F(MenuCameraTest, OneFrameMovesByTheFrameTimeClampedToOne) {
  const Vec3 goal{2, 1, -5};  // 5 m back along +z from the target
  struct Case {
    float frameTime;
    Vec3 expected;
  };
  // The start is the origin, so the expected point is simply the clamped frame time times the
  // goal: 0.25 gives (0.5, 0.25, -1.25), 3 lands on the goal without overshooting and -1 does not
  // move.
  const Case cases[] = {
      {1.0f, goal}, {3.0f, goal}, {0.0f, {0, 0, 0}}, {-1.0f, {0, 0, 0}}, {0.25f, goal * 0.25f}, {1.0f / 60.0f, goal / 60.0f}};
  for (const Case& c : cases) {
    camera->GetTransform().SetPosition({0, 0, 0});
    camera->Follow(c.frameTime);
    ExpectNear(Position(), c.expected);
  }
}

TEST_F(MenuCameraTest, AnOffsetChangeGlidesOverFramesAndNeverTurnsTheCamera) {
  camera->Offset = {1.5f, 0, 0};
  camera->Follow(1.0f);
  ExpectNear(Position(), {3.5f, 1, -5});
  const engine::Quat rotation = camera->GetTransform().Rotation();
  camera->Offset = {0, 0, 0};
  // Each frame covers 1/60 of the gap that is left, so the first step is the largest, 1.5 / 60 =
  // 0.025 m, and about 0.55 m still remains after 60 frames.
  float previous = Position().x;
  for (int i = 0; i < 60; ++i) {
    camera->Follow(1.0f / 60.0f);
    float x = Position().x;
    EXPECT_LT(x, previous);
    EXPECT_GT(previous - x, 0.0f);
    EXPECT_LT(previous - x, 1.5f / 60.0f + 1e-5f);  // a glide, not a jump
    previous = x;
  }
  EXPECT_GT(Position().x, 2.0f);  // still on its way after a second
  EXPECT_EQ(camera->GetTransform().Rotation(), rotation);
}

TEST_F(MenuCameraTest, ATurnedCameraHasItsGoalAlongItsNewViewAxis) {
  camera->GetTransform().SetEulerAngles({0, 90, 0});  // now looks along +x
  camera->Follow(1.0f);
  // Five metres back along +x from the target at (2, 1, 0) gives x = 2 - 5 = -3.
  ExpectNear(Position(), {-3, 1, 0});
}

TEST_F(MenuCameraTest, WithoutATargetItStaysAndTheClockDrivesItWhileEnabled) {
  camera->Target = nullptr;
  camera->GetTransform().SetPosition({4, 4, 4});
  camera->Follow(1.0f);
  ExpectNear(Position(), {4, 4, 4});

  camera->Target = target;
  Systems::Clock::Init();
  Frames(3, 0.1f);  // a new clock skips its first frame
  EXPECT_LT(glm::length(Position() - camera->Goal()), glm::length(Vec3(4, 4, 4) - camera->Goal()));
  camera->SetEnabled(false);
  const Vec3 held = Position();
  Frames(3, 0.1f);
  ExpectNear(Position(), held);
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay
