// The cube thrower on the SandboxThrow scene with real physics: nothing while the puppet's
// physics is frozen, then a cube at 1 s and every 2 s of physics time, each reaching the
// puppet within 0.2 s; a task reset destroys the cube and restarts the timing.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/sandbox/CubeThrow.h"
#include "game/tasks/TaskManager.h"
#include "tests/support/RunFixture.h"

namespace sandbox_test {
namespace {

using engine::Vec3;
using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Systems::Clock;
using Varnholt::Testing::CubeThrow;

class CubeThrowScene : public engine::test::RunFixture {
 protected:
  void Load() {
    engine::SceneManager::LoadScene("SandboxThrow");
    Frames(5, 0.02f);
    auto found = engine::FindObjectsOfType<CubeThrow>();
    ASSERT_EQ(found.size(), 1u);
    thrower = found[0];
    manager = TaskManager::Instance();
    ASSERT_NE(manager, nullptr);
    spine = manager->Agent->BodyParts->GetBodyPart("Spine");
    ASSERT_NE(spine, nullptr);
  }
  // The steps at which a new cube appeared, with the cube's direction and speed then.
  struct Throw {
    int step;
    float azimuth, speed;
    float nearest = 1e9f;  // to any body part within the next 0.2 s
  };
  std::vector<Throw> Watch(int frames) {
    std::vector<Throw> throws;
    engine::Rigidbody* last = thrower->ThrownCube();
    int step = 0;
    for (int f = 0; f < frames; ++f) {
      Frames(1, 0.02f);
      ++step;
      engine::Rigidbody* cube = thrower->ThrownCube();
      if (cube && cube != last) {
        const Vec3 from = cube->Position() - spine->GetTransform().Position();
        throws.push_back({step, std::atan2(from.x, from.z), glm::length(cube->Velocity())});
        last = cube;
      }
      if (cube && !throws.empty() && step - throws.back().step <= 10)
        for (auto& part : manager->Agent->BodyParts->BodyParts)
          throws.back().nearest =
              std::min(throws.back().nearest, glm::distance(cube->Position(), part->Body->WorldCenterOfMass()));
    }
    return throws;
  }
  CubeThrow* thrower = nullptr;
  TaskManager* manager = nullptr;
  Varnholt::Strideon::Physics::BodyPart* spine = nullptr;
};

TEST_F(CubeThrowScene, ThrowsAtOneSecondThenEveryTwoOnceThePuppetsPhysicsRuns) {
  Load();
  ASSERT_FALSE(Clock::AutoSimulatePhysics) << "the puppet waits for its first input";
  Frames(100, 0.02f);
  EXPECT_EQ(thrower->ThrownCube(), nullptr) << "frozen physics throws nothing";
  Clock::AutoSimulatePhysics = true;  // what the first input does
  const std::vector<Throw> throws = Watch(300);
  ASSERT_EQ(throws.size(), 3u);
  // The frame's step comes before the check: the throw falls in the step that reaches the
  // timer, which the watch sees after it.
  EXPECT_NEAR(throws[0].step, 50, 1);
  EXPECT_NEAR(throws[1].step - throws[0].step, 100, 1);
  EXPECT_NEAR(throws[2].step - throws[1].step, 100, 1);
  EXPECT_NEAR(throws[0].azimuth, -0.9f, 0.05f);
  EXPECT_NEAR(throws[1].azimuth - throws[0].azimuth, 0.2f, 0.02f);
  for (const Throw& t : throws) {
    EXPECT_NEAR(t.speed, 30.0f, 1.5f) << "step " << t.step;
    EXPECT_LT(t.nearest, 0.4f) << "step " << t.step << ": it reached the puppet";
  }
}

TEST_F(CubeThrowScene, AResetDestroysTheCubeAndRestartsTheTiming) {
  Load();
  Clock::AutoSimulatePhysics = true;
  Watch(60);
  engine::Rigidbody* cube = thrower->ThrownCube();
  ASSERT_NE(cube, nullptr);
  engine::Ref<engine::Rigidbody> held(cube);
  TaskManager::OnReset.Raise();
  EXPECT_FLOAT_EQ(thrower->ThrowTimer(), 1.0f);
  EXPECT_FLOAT_EQ(thrower->ElapsedTime(), 0.0f);
  Frames(1, 0.02f);
  EXPECT_EQ(held.Get(), nullptr) << "destroyed by the reset";
  Clock::AutoSimulatePhysics = true;  // the reset froze the puppet's physics again
  const std::vector<Throw> throws = Watch(60);
  ASSERT_EQ(throws.size(), 1u);
  EXPECT_NEAR(throws[0].step, 50, 1);
  EXPECT_NEAR(throws[0].azimuth, -0.9f, 0.05f);
}

class CubeThrowMissing : public engine::test::RunFixture {};

TEST_F(CubeThrowMissing, WithoutATaskManagerOneErrorAndInert) {
  engine::LogCapture log;
  auto* thrower = engine::GameObject::Create("Thrower")->AddComponent<CubeThrow>();
  Clock::Init();
  Frames(200, 0.02f);
  EXPECT_TRUE(thrower->Inert());
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  EXPECT_EQ(thrower->ThrownCube(), nullptr);
}

}  // namespace
}  // namespace sandbox_test
