// The list rows and the owners' rules for filling them: level ranges, evaluation codes,
// the desktop's locked files, the personal-best and track-length texts, and the rows
// themselves on real buttons and labels.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <regex>

#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "game/modes/TimeAttackManager.h"
#include "game/persistence/SaveSystem.h"
#include "game/tasks/TaskManager.h"
#include "game/ui/rows/ListRowRules.h"
#include "game/ui/rows/RowFilling.h"
#include "game/ui/rows/UILeaderboardSlot.h"
#include "game/ui/rows/UIMusicSlot.h"
#include "game/ui/rows/UITaskSelectSlot.h"
#include "game/ui/rows/UITaskSlot.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using Gameplay::Managers::TimeAttackManager;
using IO::SaveSystem;
using namespace Rows;

// Stands for "no time stored": PersonalBestText turns it into an empty text in the table further
// down.
constexpr float kInf = std::numeric_limits<float>::infinity();

// A range is half-open: first belongs to it and end does not, so {1, 4} covers levels 1, 2 and 3.
// The list-mode rows fit an end of min(tasks, unlocked + 1), held at 1 or more: min(10, 4) = 4.
// The endless rows fit a window from 50 below the reached level to 50 above it, so 120 gives 70 to
// 170. Its start is held at 0 and its end at the number available, as with 10 and 12.
TEST(ListRowRules, LevelRanges) {
  struct Case {
    IndexRange got, want;
  } cases[] = {
      {ListModeLevels(10, 3), {1, 4}},      // 10 tasks, 3 unlocked: 1..3, never 0
      {ListModeLevels(10, 10), {1, 10}},    // every task open: 1..9
      {ListModeLevels(10, 200), {1, 10}},
      {ListModeLevels(1, 3), {1, 1}},       // only task 0: nothing
      {ListModeLevels(0, 3), {1, 1}},
      {EndlessLevels(120, 200), {70, 170}},
      {EndlessLevels(10, 12), {0, 12}},
      {EndlessLevels(0, 5), {0, 5}},
      {EndlessLevels(300, 5), {250, 250}},  // fewer available than the window's start: empty
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.want.first << ".." << c.want.end;
  // Count is end minus first, here 4 - 1. The clamped case on the next line must give 0 and not a
  // negative number, since its end is lifted to its start.
  EXPECT_EQ(ListModeLevels(10, 3).Count(), 3);
  EXPECT_EQ(EndlessLevels(300, 5).Count(), 0);
}

// Four digits are a minimum width and not a limit: 12345 keeps its five digits, so long numbers do
// not collapse into one code. That matters because the code is also the front part of the key a
// best time is saved under.
TEST(ListRowRules, EvaluationLevelsAreCodedWithAtLeastFourDigits) {
  EXPECT_EQ(EvaluationCode(0), "Eval_0000");
  EXPECT_EQ(EvaluationCode(169), "Eval_0169");
  EXPECT_EQ(EvaluationCode(12345), "Eval_12345");
  // Titles carry the bare number, without the zeros that pad the code.
  EXPECT_EQ(EvaluationTitle(0), "Evaluation: Level #0");
  EXPECT_EQ(TaskTitle(3, "Walk"), "Task 3: Walk");
}

// The expectations fit one rule: a row is locked when its number is greater than the completed
// count plus 3. The fill fits (completed + 2) / row, so the first locked row starts partly filled:
// (0 + 2) / 4 = 0.5 and (2 + 2) / 6 = 0.667.
TEST(ListRowRules, TheDesktopLocksFilesMoreThanThreePastTheCompletedOnes) {
  // No task completed: 1..3 open, 4 the first locked row with its bar at 2/4.
  EXPECT_FALSE(DesktopRowLocked(0, 1));
  EXPECT_FALSE(DesktopRowLocked(0, 3));
  EXPECT_TRUE(DesktopRowLocked(0, 4));
  EXPECT_FLOAT_EQ(DesktopDownloadFill(0, 4), 0.5f);
  // Two completed: 5 open, 6 locked at 4/6.
  EXPECT_FALSE(DesktopRowLocked(2, 5));
  EXPECT_TRUE(DesktopRowLocked(2, 6));
  EXPECT_FLOAT_EQ(DesktopDownloadFill(2, 6), 4.0f / 6.0f);
}

TEST(ListRowRules, PersonalBestTexts) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {
      {75.5f, "Personal Best: 1:15.500"},
      {59.9996f, "Personal Best: 1:00.000"},             // the rounding carries into the minute
      {3600 + 120 + 5.25f, "Personal Best: 2:05.250"},   // the hour is dropped
      {0.0f, "Personal Best: 0:00.000"},
      {0.0005f, "Personal Best: 0:00.001"},              // halves away from zero
      {kInf, ""},                                        // none stored
      {std::nanf(""), ""},
      {-3.0f, ""},
      {-kInf, ""},
  };
  for (const Case& c : cases) EXPECT_EQ(PersonalBestText(c.seconds), c.text) << c.seconds;
  // Huge values format within the hour, without overflow.
  const std::regex form(R"(Personal Best: [1-5]?[0-9]:[0-5][0-9]\.[0-9]{3})");
  // The hour has to be taken off before anything is scaled or turned into an integer: 3e38 times
  // 1000 no longer fits a float. Neighbouring floats near 1e12 lie 65536 apart, so the exact
  // minute means nothing there and the test checks the form alone.
  for (float huge : {1e12f, 3e38f, std::numeric_limits<float>::max()})
    EXPECT_TRUE(std::regex_match(PersonalBestText(huge), form)) << PersonalBestText(huge);
}

// Whole seconds here, again rounded before the split: 59.9996 gives 1:00 while 59.4 stays at 0:59.
// The hour is dropped, so 3661 s reads 1:01. Unusable input reads 0:00, unlike the personal best,
// which goes empty.
TEST(ListRowRules, TrackLengths) {
  EXPECT_EQ(TrackLengthText(59.9996f), "1:00");
  EXPECT_EQ(TrackLengthText(59.4f), "0:59");
  EXPECT_EQ(TrackLengthText(185.0f), "3:05");
  EXPECT_EQ(TrackLengthText(3600 + 61.0f), "1:01");
  EXPECT_EQ(TrackLengthText(std::nanf("")), "0:00");
  EXPECT_EQ(TrackLengthText(-1), "0:00");
}

// A manager that records the levels selected.
class RecordingManager : public TimeAttackManager {
 public:
  // The numbers passed to TaskSelected, in call order; a repeated click would show up as a second
  // entry.
  std::vector<int> selected;
  // Does not call the base method, so a click in a test records its number and starts nothing
  // else.
  void TaskSelected(int index) override { selected.push_back(index); }
};

// Shared ground for the row tests: a fresh manager state, a new save slot and a canvas to hang
// rows on. Manager flags and saves are static, so they outlive a single test object.
class ListRowsTest : public engine::test::EngineFixture {
 protected:
  // The order matters: the engine comes up first, then the static state is reset, and the new save
  // comes after that reset because StoreBest writes into the current slot.
  void SetUp() override {
    EngineFixture::SetUp();
    TimeAttackManager::ResetForTests();
    SaveSystem::ResetForTests();
    SaveSystem::NewSave("AB12CD34");
    canvas = &RectTransform::Create("Canvas");
  }
  // Tests set AggregateTime and EndlessMode without putting them back, so the static state is
  // reset before the engine fixture goes down.
  void TearDown() override {
    TimeAttackManager::ResetForTests();
    SaveSystem::ResetForTests();
    EngineFixture::TearDown();
  }
  // Makes a new object under the parent and returns the text component on it. The object owns the
  // component; callers just keep the pointer.
  engine::ui::Text* Label(const char* name, engine::Transform* parent) {
    return RectTransform::Create(name, parent).GetGameObject().AddComponent<engine::ui::Text>();
  }
  // Wires a row by hand, the way a scene would. The button sits on the row's own object and the
  // two labels are children. A call adds a new row and leaves earlier ones on the canvas, so loops
  // can use it per case.
  UITaskSelectSlot& LevelRow() {
    RectTransform& root = RectTransform::Create("LevelRow", canvas);
    auto* row = root.GetGameObject().AddComponent<UITaskSelectSlot>();
    row->Button = root.GetGameObject().AddComponent<engine::ui::Button>();
    row->Title = Label("Title", &root);
    row->PersonalBest = Label("PersonalBest", &root);
    return *row;
  }
  // Writes a best time under the key the row looks up, for example T01_bestTime, in the encoded
  // form it expects. Changing the suffix or the encoding here without the row's side makes the
  // lookups come back empty.
  static void StoreBest(const std::string& code, float seconds) {
    SaveSystem::SetString(code + "_bestTime", SaveSystem::EncodeFloat(seconds));
  }
  // Null until SetUp creates it; the row builders use it as parent.
  RectTransform* canvas = nullptr;
};

// The table spells out one rule: the bullet shows when at least one of the two modes is on and the
// level is not completed. With both modes off, an uncompleted level gets no bullet.
TEST_F(ListRowsTest, BulletsFollowTheModeFlagsAndTheCompletedFlag) {
  struct Case {
    bool aggregate, endless, completed, bullet;
  } cases[] = {
      {false, false, false, false}, {false, false, true, false}, {true, false, false, true},
      {true, false, true, false},   {false, true, false, true},  {false, true, true, false},
      {true, true, false, true},
  };
  for (const Case& c : cases) {
    TimeAttackManager::AggregateTime = c.aggregate;
    TimeAttackManager::EndlessMode = c.endless;
    UITaskSelectSlot& row = LevelRow();
    // The mode flags must be set before this call, since the title is checked right after it. The
    // null manager is enough because nothing is clicked here.
    row.InitManually("Task 2: Stairs", "T02", 2, c.completed, nullptr);
    EXPECT_EQ(row.Title->GetText(), std::string(c.bullet ? "\u2022 " : "") + "Task 2: Stairs")
        << c.aggregate << c.endless << c.completed;
  }
}

TEST_F(ListRowsTest, ThePersonalBestComesFromTheCurrentSlot) {
  StoreBest("T01", 75.5f);
  UITaskSelectSlot& best = LevelRow();
  // 75.5 s is one minute and 15.5 s, hence 1:15.500.
  best.InitManually("Task 1: Walk", "T01", 1, true, nullptr);
  EXPECT_EQ(best.PersonalBest->GetText(), "Personal Best: 1:15.500");
  // Passed as completed without a stored time: no bullet and an empty line.
  TimeAttackManager::AggregateTime = true;
  // With AggregateTime on, an uncompleted row would get a bullet. Its absence shows that the
  // completed argument decides and not whether a time is stored.
  UITaskSelectSlot& none = LevelRow();
  none.InitManually("Task 2: Stairs", "T02", 2, true, nullptr);
  EXPECT_EQ(none.Title->GetText(), "Task 2: Stairs");
  EXPECT_EQ(none.PersonalBest->GetText(), "");
  // A stored value that does not decode reads as none.
  SaveSystem::SetString("T03_bestTime", "not base64");
  UITaskSelectSlot& bad = LevelRow();
  bad.InitManually("Task 3", "T03", 3, false, nullptr);
  // The raw string was written under the very key StoreBest would use, so the row does find a
  // value. Decoding it fails, and that must end in an empty line and not in a made-up time.
  EXPECT_EQ(bad.PersonalBest->GetText(), "");
}

// Level 0 is a real level in endless mode and must not be taken for "no level". The time is stored
// and read through the same EvaluationCode, so both sides meet at Eval_0000_bestTime.
TEST_F(ListRowsTest, AnEndlessRowNamedByTheRulesShowsItsBest) {
  TimeAttackManager::EndlessMode = true;
  StoreBest(EvaluationCode(0), 12.0f);
  UITaskSelectSlot& row = LevelRow();
  row.InitManually(EvaluationTitle(0), EvaluationCode(0), 0, true, nullptr);
  EXPECT_EQ(row.Title->GetText(), "Evaluation: Level #0");
  EXPECT_EQ(row.PersonalBest->GetText(), "Personal Best: 0:12.000");
  // The number is kept as passed, 0 included, because it is what a click hands to the manager.
  EXPECT_EQ(row.TaskID, 0);
}

TEST_F(ListRowsTest, AClickSelectsTheRowsNumberOnTheLiveManager) {
  RecordingManager manager;
  // The row gets the manager as an argument, but a click counts only while that same manager is
  // the installed one. Both have to be set up for the first press to be recorded.
  TimeAttackManager::Install(&manager);
  UITaskSelectSlot& row = LevelRow();
  row.InitManually("Evaluation: Level #70", "Eval_0070", 70, false, &manager);
  row.Button->Press();
  EXPECT_EQ(manager.selected, std::vector<int>{70});
  // A manager that is no longer the live one is not called.
  TimeAttackManager::Install(nullptr);
  // Installing null before this press also takes the local manager out of the static slot before
  // it goes out of scope. The row still holds the old pointer, so it has to compare it with the
  // live one before calling.
  row.Button->Press();
  EXPECT_EQ(manager.selected.size(), 1u);
}

TEST_F(ListRowsTest, TaskNamesShowAsTheyStand) {
  UITaskSelectSlot& row = LevelRow();
  // Rich text has to be on for this test to mean anything: with it, an unescaped name would be
  // shown in bold and lose its tags.
  row.Title->SetRichText(true);
  row.InitManually("Task 1: <b>bold</b>", "T01", 1, true, nullptr);
  EXPECT_EQ(row.Title->GetText(), engine::ui::RichText::Escape("Task 1: <b>bold</b>"));
  // Guards the check above: if Escape handed its input back unchanged, that comparison alone would
  // still pass.
  EXPECT_NE(row.Title->GetText(), "Task 1: <b>bold</b>");
}

// The state must be reversible: true blocks the button and shows the check sprite, false undoes
// both. Icon and button are tested together so that neither is left behind on the way back.
TEST_F(ListRowsTest, DownloadedAndBackLeavesTheButtonUsableWithTheDownloadLook) {
  RectTransform& root = RectTransform::Create("Entry", canvas);
  auto* row = root.GetGameObject().AddComponent<UILeaderboardSlot>();
  row->DownloadButton = RectTransform::Create("Download", &root).GetGameObject().AddComponent<engine::ui::Button>();
  row->DownloadIcon = RectTransform::Create("Icon", &root).GetGameObject().AddComponent<engine::ui::Image>();
  row->DownloadSprite = "ui/ui.atlas.json#arrow";
  row->DownloadedSprite = "ui/ui.atlas.json#check";
  row->SetDownloaded(true);
  EXPECT_FALSE(row->DownloadButton->Interactable());
  // The sprite's name is the part after the # in its address.
  EXPECT_EQ(row->DownloadIcon->GetSprite()->name, "check");
  row->SetDownloaded(false);
  EXPECT_TRUE(row->DownloadButton->Interactable());
  EXPECT_EQ(row->DownloadIcon->GetSprite()->name, "arrow");
}

// Adds the desktop file row to the level-row fixture and keeps its resets and canvas.
class DesktopRowsTest : public ListRowsTest {
 protected:
  // Builds a full file row with the parts a locked row changes: button, ButtonManager, icon and
  // download bar.
  UITaskSlot& FileRow() {
    RectTransform& root = RectTransform::Create("File", canvas);
    auto* row = root.GetGameObject().AddComponent<UITaskSlot>();
    row->Button = root.GetGameObject().AddComponent<engine::ui::Button>();
    row->ButtonManager = root.GetGameObject().AddComponent<ButtonManager>();
    row->Title = Label("Title", &root);
    row->CreationDate = Label("Date", &root);
    row->Size = Label("Size", &root);
    row->Icon = RectTransform::Create("Icon", &root).GetGameObject().AddComponent<engine::ui::Image>();
    RectTransform& bar = RectTransform::Create("Bar", &root);
    // The bar starts hidden, so a test that finds it active knows that filling the row switched it
    // on.
    bar.GetGameObject().SetActive(false);
    row->DownloadBar = &bar.GetGameObject();
    RectTransform& fill = RectTransform::Create("Fill", &bar);
    // The fill starts stretched over the whole bar with an inset of 8 across and 6 down. Values
    // other than zero let a test see which of the two axes was changed.
    fill.SetAnchors({0, 0}, {1, 1}, false);
    fill.SetSizeDelta({-8, -6});
    row->DownloadProgress = &fill;
    return *row;
  }
};

TEST_F(DesktopRowsTest, FilesPastTheOpenOnesAreUnfinishedDownloads) {
  const TaskFileEntry entry{"Stairs.mp4", "05/16/2024 4:46 PM", "12 MB"};
  int clicks = 0;
  UITaskSlot& open = FileRow();
  // The arguments after the entry are the completed flag, the completed count and the row number.
  // Row 3 with none completed is the last open one.
  ApplyDesktopFileRow(open, entry, false, 0, 3, "ui/ui.atlas.json#ring", [&] { ++clicks; });
  UITaskSlot& done = FileRow();
  ApplyDesktopFileRow(done, entry, true, 1, 1, "ui/ui.atlas.json#ring", [&] { ++clicks; });
  UITaskSlot& locked = FileRow();
  // Row 4 with none completed is one past the limit of 0 + 3, so the same entry now takes the
  // locked look.
  ApplyDesktopFileRow(locked, entry, false, 0, 4, "ui/ui.atlas.json#ring", [&] { ++clicks; });
  Frames(1);  // a removed component goes at the end of the frame

  EXPECT_EQ(open.Title->GetText(), "\u2022 Stairs.mp4");
  EXPECT_EQ(done.Title->GetText(), "Stairs.mp4");
  EXPECT_EQ(open.CreationDate->GetText(), "05/16/2024 4:46 PM");
  EXPECT_EQ(open.Size->GetText(), "12 MB");
  // The reference turns false once its component is destroyed, so this shows that an open row
  // keeps its ButtonManager.
  EXPECT_TRUE(open.ButtonManager);
  EXPECT_FALSE(open.DownloadBar->ActiveSelf());

  // A locked file gets .parts behind its name and no bullet, although it is not completed.
  EXPECT_EQ(locked.Title->GetText(), "Stairs.mp4.parts");
  EXPECT_FALSE(locked.Button->Interactable());
  EXPECT_FALSE(locked.ButtonManager) << "no hover or click effects on a locked row";
  EXPECT_EQ(locked.Icon->GetSprite()->name, "ring");
  EXPECT_TRUE(locked.DownloadBar->ActiveSelf());
  // The fill's right anchor carries the progress: (0 + 2) / 4 = 0.5. The upper anchor stays at 1,
  // so the height is untouched.
  EXPECT_FLOAT_EQ(locked.DownloadProgress->AnchorMax().x, 0.5f);
  EXPECT_FLOAT_EQ(locked.DownloadProgress->AnchorMax().y, 1.0f);
  // The sideways inset must go to 0 for the fill to end exactly at its anchor; with -8 left in
  // place the bar would come out 8 units short. The vertical inset of -6 stays.
  EXPECT_FLOAT_EQ(locked.DownloadProgress->SizeDelta().x, 0.0f);
  EXPECT_FLOAT_EQ(locked.DownloadProgress->SizeDelta().y, -6.0f);

  open.Button->Press();
  locked.Button->Press();
  // The rows share one counter and the done row is not pressed, so the single click comes from the
  // open row.
  EXPECT_EQ(clicks, 1) << "a locked row's button does not react";
}

TEST_F(DesktopRowsTest, MusicRowsShowTheirLength) {
  RectTransform& root = RectTransform::Create("Track", canvas);
  auto* row = root.GetGameObject().AddComponent<UIMusicSlot>();
  row->Button = root.GetGameObject().AddComponent<engine::ui::Button>();
  row->Title = Label("Title", &root);
  row->Artist = Label("Artist", &root);
  row->Length = Label("Length", &root);
  int played = -1;
  // 59.9996 s rounds up to a full minute, as in TrackLengthText, so the row reads 1:00.
  ApplyMusicRow(*row, "Morning", "The Band", 59.9996f, [&] { played = 2; });
  EXPECT_EQ(row->Title->GetText(), "Morning");
  EXPECT_EQ(row->Artist->GetText(), "The Band");
  EXPECT_EQ(row->Length->GetText(), "1:00");
  // The start value -1 turns to 2 only if the callback given to the row runs on this press.
  row->Button->Press();
  EXPECT_EQ(played, 2);
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
