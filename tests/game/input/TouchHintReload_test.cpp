// Reloading a task whose hint pulses the touch controls keeps one pulse running: the hint is
// shown again at every load while the first pulse still runs, and each reload used to add
// one more routine (frame time and reload time grew with every attempt).
#include <gtest/gtest.h>

#include "game/modes/GameSceneTransitionManager.h"

#include "engine/input/Input.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "tests/support/DeviceInput.h"

namespace {

using Varnholt::Strideon::Gameplay::Managers::TaskManager;

TEST(TouchHintReload, ReloadsOfAHintedTaskKeepTheRoutineCountBounded) {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  engine::SceneManager::LoadScene("Game");
  // The simulation as a task chosen on the command line shows it (the scene starts at its menu).
  Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager::Instance()->EnterSimulation();
  for (int i = 0; i < 5; ++i) engine::Engine::Get().RunFrame(0.02f);
  auto& keyboard = engine::InputSystem::Get().AddDevice<engine::Keyboard>();
  TaskManager* tm = TaskManager::Instance();
  ASSERT_NE(tm, nullptr);
  tm->UnlockAll = true;
  tm->LoadTask(2);  // the joysticks' hint pulses on this task
  auto attempt = [&] {
    for (float v : {1.0f, 0.0f}) {
      engine::test::QueueControl(keyboard, "w", v);
      engine::Engine::Get().RunFrame(0.02f);
    }
    tm->ReloadTask();
    for (int i = 0; i < 3; ++i) engine::Engine::Get().RunFrame(0.02f);
  };
  attempt();
  const int after1 = engine::RoutineScheduler::Count();
  for (int k = 0; k < 20; ++k) attempt();
  EXPECT_EQ(engine::RoutineScheduler::Count(), after1);
  engine::InputSystem::Get().Reset();
  engine::Engine::Get().Reset();
  TaskManager::ResetForTests();
}

}  // namespace
