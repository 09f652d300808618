// Whole headless runs of the game through a save slot: the Game scene goes on to the
// desktop as the menu would, task 1 is passed by its script, the desktop moves on to task
// 2 and saves; the next run comes back there with the same best time; a run closed mid-task
// has stored its layout.
#include <cstdlib>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/input/Input.h"
#include "game/input/InputControllers.h"
#include "game/modes/GameScreenManager.h"
#include "game/modes/WindowStates.h"
#include "game/persistence/GamesService.h"
#include "tests/app/SlotRunFixture.h"
#include "tests/support/SaveFixture.h"

namespace strideon::app {
namespace {

using Varnholt::Strideon::Gameplay::Controls::InputControllers;
using Varnholt::Strideon::Gameplay::Managers::GameScreenManager;
using Varnholt::Strideon::Gameplay::Managers::WindowStates;
using Varnholt::Strideon::IO::GamesService;
using Varnholt::Strideon::IO::SaveSystem;

class DesktopRunTest : public SlotRunFixture {
 protected:
  void ResetGame() override {
    SlotRunFixture::ResetGame();
    GameScreenManager::ResetForTests();
  }
  // One run as a fresh process would make it; the exit code in `rc`.
  nlohmann::json Run(const std::string& key, float seconds, const std::string& input, int& rc) {
    Options o;
    o.scene = "Game";
    o.seconds = seconds;
    if (!input.empty()) o.input = engine::Assets::Path(input);
    o.slot = key;
    return RunFresh(o, rc);
  }
  // The slot as the save file on disk holds it (read as a new process would).
  SaveSystem::Save StoredSlot(const std::string& key) {
    SaveSystem::ResetForTests();
    GamesService::ResetToDefault();
    SaveSystem::SetDataPath(SaveSystem::DefaultDataPath());
    bool listed = false, loaded = false;
    SaveSystem::LoadMetadata([&] { listed = true; });
    Settle();
    EXPECT_TRUE(listed);
    SaveSystem::LoadSave(key, [&] { loaded = true; });
    Settle();
    EXPECT_TRUE(loaded);
    return SaveSystem::CurrentSave();
  }
};

TEST_F(DesktopRunTest, ANewSlotPassesTaskOneMovesOnAndComesBackThere) {
  int rc = -1;
  const nlohmann::json first = Run("DESK0001", 20, "input/desktop/first-pass.txt", rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(first["slotLoaded"], false);
  EXPECT_EQ(first["passed"], true);
  EXPECT_EQ(first["terminations"], 0);
  EXPECT_EQ(first["taskCode"], "T02_StayInLane") << "2 s after the pass the desktop loads the next task";
  ASSERT_TRUE(first["bestTimes"].contains("T01_FirstSteps"));
  const double best = first["bestTimes"]["T01_FirstSteps"].get<double>();
  EXPECT_GT(best, 3.0);
  EXPECT_LT(best, 12.0);

  // Again, without input: task 2 is back, and task 1's best time is the first run's.
  const nlohmann::json second = Run("DESK0001", 8, "", rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(second["slotLoaded"], true);
  EXPECT_EQ(second["taskCode"], "T02_StayInLane");
  EXPECT_EQ(second["bestTimes"]["T01_FirstSteps"].get<double>(), best);
  EXPECT_EQ(second["passed"], false);
}

TEST_F(DesktopRunTest, AQuitMidTaskEndsTheRunWithTheLayoutStored) {
  int rc = -1;
  const nlohmann::json run = Run("DESK0002", 30, "input/desktop/quit-mid-task.txt", rc);
  EXPECT_EQ(rc, 0);
  EXPECT_NEAR(run["seconds"].get<double>(), 8.0, 0.05) << "the quit line ends it";
  EXPECT_EQ(run["passed"], false);
  const SaveSystem::Save slot = StoredSlot("DESK0002");
  const std::string* text = slot.Data.Find(WindowStates::kSlotKey);
  ASSERT_NE(text, nullptr) << "the layout is in the slot on disk";
  const WindowStates stored = WindowStates::Read(*text, "test");
  EXPECT_EQ(stored.LoadedTask, 1);
  EXPECT_TRUE(stored.Playing) << "it was playing when the window closed";
  EXPECT_EQ(stored.States.size(), 3u);
}

// The desktop's save at the window's close takes a picture of the screen; the run's own save
// of the slot after it must not leave the slot listed without that picture.
TEST_F(DesktopRunTest, TheSlotKeepsThePreviewTheDesktopTookAtTheClose) {
  int rc = -1;
  Run("DESK0003", 6, "", rc);
  ASSERT_EQ(rc, 0);
  StoredSlot("DESK0003");
  const SaveSystem::SaveMetadata meta = SaveSystem::Metadata().Get("DESK0003");
  EXPECT_GT(meta.PreviewImageWidth, 0);
  EXPECT_GT(meta.PreviewImageHeight, 0);
  EXPECT_EQ(meta.PreviewImage.size(),
            static_cast<std::size_t>(meta.PreviewImageWidth) * meta.PreviewImageHeight * 4);
}

// The desktop's start fades the sound in; the report's settings give the stored volume,
// not the listener's level part way through that fade.
TEST_F(DesktopRunTest, TheReportGivesTheStoredVolumeDuringTheStartFade) {
  int rc = -1;
  const nlohmann::json run = Run("DESK0004", 3, "", rc);
  ASSERT_EQ(rc, 0);
  ASSERT_TRUE(run["settings"].is_object());
  EXPECT_FLOAT_EQ(run["settings"]["volume"].get<float>(), 1.0f);
}

}  // namespace
}  // namespace strideon::app
