#include <gtest/gtest.h>

#include "game/modes/TimeAttackManager.h"
#include "game/persistence/DeviceFeedback.h"
#include "game/tasks/TaskManager.h"
#include "tests/support/UserFolders.h"

namespace {
// The task flow's process-wide state (static events, flags, device seams) outlives any
// one test's objects: put it back after each test.
class GameStatics : public ::testing::EmptyTestEventListener {
  void OnTestEnd(const ::testing::TestInfo&) override {
    Varnholt::Strideon::Gameplay::Managers::TaskManager::ResetForTests();
    Varnholt::Strideon::Gameplay::Managers::TimeAttackManager::ResetForTests();
    Varnholt::Strideon::IO::DeviceFeedback::ResetForTests();
  }
};
}  // namespace

int main(int argc, char** argv) {
  engine::test::RedirectUserFolders();  // before anything can read the environment
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new GameStatics);
  return RUN_ALL_TESTS();
}
