// Headless runs on one save slot: the slot comes back in the next run, and from the cloud
// folder when the data folder is gone.
#include <chrono>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "app/CommandLine.h"
#include "app/Runner.h"
#include "engine/input/Input.h"
#include "game/input/InputControllers.h"
#include "game/persistence/GamesService.h"
#include "tests/app/SlotRunFixture.h"
#include "tests/support/SaveFixture.h"

namespace strideon::app {
namespace {

using Varnholt::Strideon::Gameplay::Controls::InputControllers;
using Varnholt::Strideon::IO::GamesService;
using Varnholt::Strideon::IO::SaveSystem;

class SlotRunTest : public SlotRunFixture {
 protected:
  // One run of the test scene's walk on slot AB12CD34.
  nlohmann::json Run(float seconds) {
    Options o;
    o.scene = "PuppetTest";
    o.seconds = seconds;
    o.input = engine::Assets::Path("input/walk-button.txt");
    o.slot = "AB12CD34";
    int rc = 0;
    nlohmann::json report = RunFresh(o, rc);
    EXPECT_EQ(rc, 0);
    return report;
  }
};

TEST_F(SlotRunTest, TheSlotComesBackInTheNextRunAndFromTheCloudFolder) {
  auto first = Run(3);
  EXPECT_EQ(first["slot"], "AB12CD34");
  EXPECT_EQ(first["slotLoaded"], false);
  EXPECT_EQ(first["saveStatus"], "ok");
  const double played = first["playTime"].get<double>();
  EXPECT_GT(played, 2.0);
  EXPECT_LE(played, 3.01);
  ASSERT_TRUE(std::filesystem::exists(DataFolder() / "save"));
  ASSERT_TRUE(std::filesystem::exists(TempDir() / "xdg-data" / "strideon-cloud" / "Velomire"));

  auto second = Run(3);
  EXPECT_EQ(second["slotLoaded"], true);
  EXPECT_NEAR(second["playTime"].get<double>(), 2 * played, 0.05);

  std::filesystem::remove_all(DataFolder());
  auto third = Run(3);
  EXPECT_EQ(third["slotLoaded"], true) << "restored from the cloud folder";
  EXPECT_NEAR(third["playTime"].get<double>(), 3 * played, 0.05);
}

// Naming a slot changes nothing of what the run does: the same script on the same task gives
// the same figures as a run on a fresh, unnamed slot.
TEST_F(SlotRunTest, ARunOnASlotGivesTheFiguresOfTheSameRunWithoutOne) {
  Options o;
  o.task = "T08_RoundThePit";
  o.input = engine::Assets::Path("input/tasks/T08_RoundThePit.txt");
  o.seconds = 6;
  int rc = 0;
  auto plain = RunFresh(o, rc);
  ASSERT_EQ(rc, 0);
  std::filesystem::remove_all(TempDir() / "xdg-data");
  o.slot = "AB12CD34";
  auto onSlot = RunFresh(o, rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(onSlot["slot"], "AB12CD34");
  for (const char* figure : {"distance", "forward", "steps", "frames", "taskTime"})
    EXPECT_EQ(onSlot[figure], plain[figure]) << figure;
}

// The slot's closing save runs frames of its own after the last counted one; the menu's
// puppet walks on in them, and the farthest distance still covers where it stands.
TEST_F(SlotRunTest, TheFarthestDistanceCoversTheFramesOfTheClosingSave) {
  Options o;
  o.scene = "Game";
  o.slot = "AB12CD34";
  o.seconds = 0;
  int rc = 0;
  auto report = RunFresh(o, rc);
  ASSERT_EQ(rc, 0);
  EXPECT_GT(report["distance"].get<double>(), 0.0);
  EXPECT_GE(report["maxDistance"].get<double>(), report["distance"].get<double>());
}

// The sandbox has no task list: a run on a slot that passed a task keeps that slot's play
// time and its row in the slot list as they were, the cloud copy aside.
TEST_F(SlotRunTest, ASceneWithoutTheTaskListKeepsTheSlotsPlayTimeAndRow) {
  Options task;
  task.task = "T01_FirstSteps";
  task.input = engine::Assets::Path("input/tasks/T01_FirstSteps.txt");
  task.slot = "AB12CD34";
  int rc = 0;
  auto passed = RunFresh(task, rc);
  ASSERT_EQ(rc, 0);
  ASSERT_EQ(passed["passed"], true);
  const double played = passed["playTime"].get<double>();
  ASSERT_GT(played, 1.0);
  const auto before = SaveSystem::StoredMetadata();
  ASSERT_NE(before.Find("AB12CD34"), nullptr);
  const auto row = *before.Find("AB12CD34");
  ASSERT_EQ(row.CompletedTasks, 1);

  Options sandbox;
  sandbox.scene = "Sandbox";
  sandbox.seconds = 1;
  sandbox.slot = "AB12CD34";
  auto ran = RunFresh(sandbox, rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(ran["slotLoaded"], true);
  EXPECT_EQ(ran["saveStatus"], "ok");
  EXPECT_NEAR(ran["playTime"].get<double>(), played, 0.001);
  const auto after = SaveSystem::StoredMetadata();
  ASSERT_NE(after.Find("AB12CD34"), nullptr);
  EXPECT_EQ(after.Find("AB12CD34")->CurrentTask, row.CurrentTask);
  EXPECT_EQ(after.Find("AB12CD34")->CompletedTasks, 1);
  EXPECT_NEAR(after.Find("AB12CD34")->Playtime, played, 0.001);

  // Without the cloud copy only the local file can give the play time back.
  std::filesystem::remove_all(TempDir() / "xdg-data" / "strideon-cloud");
  auto again = Run(3);
  EXPECT_EQ(again["slotLoaded"], true);
  EXPECT_GT(again["playTime"].get<double>(), played + 2.0);
}

// The interface test scene has no dispatcher of its own: the slot's save still reports
// itself written, at once, and the next run finds the slot.
TEST_F(SlotRunTest, ASceneWithoutTheDispatcherStillHearsItsSaveFinish) {
  Options o;
  o.scene = "UITest";
  o.frames = 30;
  o.slot = "AB12CD34";
  int rc = 0;
  const auto started = std::chrono::steady_clock::now();
  auto first = RunFresh(o, rc);
  ASSERT_EQ(rc, 0);
  EXPECT_EQ(first["saveStatus"], "ok");
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(10));
  auto second = RunFresh(o, rc);
  EXPECT_EQ(second["slotLoaded"], true);
}

// A closing save that cannot be written (a folder in the save file's place) is an error:
// the report names it and the run ends non-zero with one line saying which slot was lost.
TEST_F(SlotRunTest, ARunWhoseSaveFailsEndsNonZeroNamingTheSlot) {
  std::filesystem::create_directories(DataFolder() / "save" / "in-the-way");
  Options o;
  o.scene = "PuppetTest";
  o.seconds = 1;
  o.slot = "AB12CD34";
  int rc = 0;
  testing::internal::CaptureStderr();
  auto report = RunFresh(o, rc);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(rc, 1);
  EXPECT_NE(report["saveStatus"], "ok");
  EXPECT_NE(err.find("strideon: save slot AB12CD34 was not saved: "), std::string::npos) << err;

  std::filesystem::remove_all(DataFolder() / "save");
  RunFresh(o, rc);
  EXPECT_EQ(rc, 0) << "the same run saves once the way is clear";
}

// A slot deleted in one run stays deleted, and what the next runs play is kept: the cloud
// copy, which still held the deleted slot's play time, came back over the local store.
TEST_F(SlotRunTest, ADeletedSlotStaysDeletedAndLaterPlayIsKept) {
  Options other;
  other.scene = "PuppetTest";
  other.seconds = 6;
  other.input = engine::Assets::Path("input/walk-button.txt");
  other.slot = "BBBB2222";
  int rc = 0;
  auto longer = RunFresh(other, rc);
  ASSERT_EQ(rc, 0);
  ASSERT_GT(longer["playTime"].get<double>(), 5.0);
  const double played = Run(2)["playTime"].get<double>();

  // One session: the menu's bin on the longer slot, then a second more on the other.
  SaveSystem::ResetForTests();
  GamesService::ResetToDefault();
  SaveSystem::SetDataPath(DataFolder().string());
  SaveSystem::LoadMetadata(nullptr);
  Settle();
  ASSERT_TRUE(SaveSystem::Metadata().ContainsKey("BBBB2222"));
  SaveSystem::DeleteSave("BBBB2222", nullptr);
  Settle();
  SaveSystem::LoadSave("AB12CD34", nullptr);
  Settle();
  SaveSystem::SetFloat("playTime", static_cast<float>(played + 1));
  SaveSystem::SaveGame(false, nullptr);
  Settle();

  auto after = Run(2);
  EXPECT_NEAR(after["playTime"].get<double>(), 2 * played + 1, 0.05) << "the session's play is kept";
  auto deleted = RunFresh(other, rc);
  EXPECT_EQ(deleted["slotLoaded"], false) << "the deleted slot does not come back";
}

TEST(SlotFlag, AnInvalidKeyIsAOneLineError) {
  for (const char* key : {"ab12cd34", "AB12CD3", "../../etc", "AB12CD34X", ""}) {
    std::string a0 = "strideon", a1 = "--slot", a2 = key;
    char* argv[] = {a0.data(), a1.data(), a2.data()};
    Options o;
    std::string error;
    EXPECT_FALSE(ParseCommandLine(3, argv, o, error)) << key;
    EXPECT_EQ(error.find('\n'), std::string::npos);
    EXPECT_NE(error.find("--slot"), std::string::npos);
  }
  std::string a0 = "strideon", a1 = "--slot", a2 = "TimeAttack";
  char* argv[] = {a0.data(), a1.data(), a2.data()};
  Options o;
  std::string error;
  EXPECT_TRUE(ParseCommandLine(3, argv, o, error));
  EXPECT_EQ(o.slot, "TimeAttack");
}

}  // namespace
}  // namespace strideon::app
