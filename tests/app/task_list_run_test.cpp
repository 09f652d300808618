// A run with no task asked for (the bare start among them) in a scene whose game screen
// plays the task list: the run leaves the list to the desktop and to time attack.
#include <gtest/gtest.h>

#include "app/TaskRun.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "tests/support/GameSceneFixture.h"

namespace strideon::app {
namespace {

using Varnholt::Strideon::Gameplay::Managers::TaskManager;

class TaskListRunTest : public engine::test::GameSceneFixture {};

// In a window a pass once led on to the next task 2 s later, as the game screen now does
// itself: behind time attack's completion screen its Retry then replayed the next task and
// Next skipped one, and on the desktop the slot was not written after the pass.
TEST_F(TaskListRunTest, APassInTheGameSceneLoadsNoTaskOfItsOwn) {
  TaskRun run;
  run.BeginList();
  LoadGame();
  double seconds = 0;
  auto frames = [&](int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      seconds += 1.0 / 60.0;
      run.AfterFrame(seconds, /*headless=*/false);
    }
  };
  frames(120);
  TaskManager* tm = TaskManager::Instance();
  ASSERT_NE(tm, nullptr);
  ASSERT_GT(tm->TasksData.size(), 2u);
  tm->UnlockAll = true;
  tm->LoadTask(1);
  tm->Activate();
  frames(2);
  tm->Pass();
  frames(240);
  EXPECT_EQ(TaskManager::TaskToLoad, 1);
  ASSERT_NE(tm->LoadedTask.Get(), nullptr);
  EXPECT_EQ(tm->LoadedTask->TaskCode, tm->TasksData[1].Task->TaskCode);
}

}  // namespace
}  // namespace strideon::app
