#include <gtest/gtest.h>

#include <cstdlib>

#include "game/modes/TimeAttackManager.h"
#include "engine/platform/DisplayModes.h"
#include "game/persistence/AndroidUtils.h"
#include "game/persistence/AndroidVibration.h"
#include "game/persistence/Toast.h"
#include "game/persistence/DeviceFeedback.h"
#include "game/persistence/DynamicResolution.h"
#include "game/persistence/SettingsManager.h"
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
    Varnholt::Strideon::Gameplay::Managers::SettingsManager::ResetForTests();
    Varnholt::Utils::DynamicResolution::ResetForTests();
    engine::DisplayModes::Reset();
    Varnholt::Utils::AndroidVibration::ResetForTests();
    Varnholt::Strideon::Resources::Scripts::AndroidUtils::ResetForTests();
    Varnholt::Strideon::Resources::Scripts::Toast::ClearForTests();
  }
};
}  // namespace

#if defined(__SANITIZE_ADDRESS__)
// LeakSanitizer's exit-time check is skipped in a process that drove a window through
// SDL's offscreen driver (the window tests set it): its tracer crashes now and then while
// Mesa's rasteriser threads wind down ("Tracer caught signal 11"), after every assertion
// passed. Every other test process keeps the check.
extern "C" int __lsan_is_turned_off() { return std::getenv("SDL_VIDEODRIVER") != nullptr; }
#endif

int main(int argc, char** argv) {
  engine::test::RedirectUserFolders();  // before anything can read the environment
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new GameStatics);
  return RUN_ALL_TESTS();
}
