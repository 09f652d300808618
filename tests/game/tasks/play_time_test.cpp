/*
 * Steps physics by hand and checks that TotalPlaytime grows by the step length between Activate
 * and Pass, and not before or after. The time already counted survives both the end of the run and
 * LoadTask.
 */
#include <gtest/gtest.h>

#include "engine/scene/GameObject.h"
#include "game/core/Clock.h"
#include "game/tasks/TaskManager.h"
#include "tests/support/EngineFixture.h"

namespace engine::test {
namespace {

using Varnholt::Strideon::Gameplay::Managers::TaskManager;
using Varnholt::Strideon::Systems::Clock;

class PlayTime : public EngineFixture {};

TEST_F(PlayTime, AdvancesAfterEachPhysicsStepOnlyWhileARunIsUnderWay) {
  auto* tm = GameObject::Create("Tasks")->AddComponent<TaskManager>();
  tm->TotalPlaytime = 10;
  Clock::SimulatePhysics(0.02f);
  EXPECT_EQ(tm->TotalPlaytime, 10.0f) << "not active yet";
  tm->Activate();
  // 50 steps of 0.02 s add 1 s to the 10; the tolerance absorbs the rounding of the repeated float
  // sum.
  for (int i = 0; i < 50; ++i) Clock::SimulatePhysics(0.02f);
  EXPECT_NEAR(tm->TotalPlaytime, 11.0f, 1e-4f);
  tm->Pass();  // the run ends
  Clock::SimulatePhysics(0.02f);
  EXPECT_NEAR(tm->TotalPlaytime, 11.0f, 1e-4f);
  tm->LoadTask();  // loading keeps it
  EXPECT_NEAR(tm->TotalPlaytime, 11.0f, 1e-4f);
  tm->GetGameObject().SetActive(false);
  tm->Activate();
  Clock::SimulatePhysics(0.02f);
  EXPECT_NEAR(tm->TotalPlaytime, 11.0f, 1e-4f) << "a disabled manager does not listen";
}

}  // namespace
}  // namespace engine::test
