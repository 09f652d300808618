// The time-attack manager: the start on the hidden slot, pause and the level list, the
// rows and their scroll, passes with their texts, scores and evaluation counts, and the
// games-service calls whatever the service answers.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include <cmath>
#include <limits>

#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/modes/TimeAttackManager.h"
#include "game/ui/rows/UITaskSelectSlot.h"
#include "tests/game/modes/ReplayFixture.h"

namespace modes_test {
namespace {

using Varnholt::Strideon::Gameplay::Managers::TimeAttackManager;
using Varnholt::Strideon::UI::UITaskSelectSlot;
using tasks_test::Clock;
using Varnholt::Utils::MainThreadDispatcher;
// Stands for "no best time yet": a task that was never passed compares as slower than every real
// time, so its first pass counts as an improvement.
constexpr float kInf = std::numeric_limits<float>::infinity();

class TimeAttack : public ReplayFixture {
 protected:
  void SetUp() override {
    ReplayFixture::SetUp();
    TimeAttackManager::ResetForTests();
    auto* root = engine::GameObject::Create("TimeAttack");
    ta = root->AddComponent<TimeAttackManager>();
    // Screens start inactive, so a later ActiveSelf() of true can only mean that the manager
    // opened them.
    auto screen = [&](const char* name) {
      auto* go = engine::GameObject::Create(name);
      go->SetActive(false);
      return go;
    };
    ta->TaskSelectScreen = screen("TaskSelect");
    ta->PauseScreen = screen("Pause");
    ta->LeaderboardScreen = screen("Leaderboard");
    ta->TaskCompletedScreen = screen("Completed");
    auto text = [&](const char* name) { return engine::GameObject::Create(name)->AddComponent<engine::ui::Text>(); };
    ta->TaskCompletedScreenTitle = text("Title");
    ta->TaskCompletedNextButtonTitle = text("Next");
    ta->TaskCompletedName = text("Name");
    ta->TaskCompletedTime = text("Time");
    ta->TaskParent = &engine::GameObject::Create("Rows")->GetTransform();
    auto* prefab = screen("Row");
    ta->TaskPrefab = prefab->AddComponent<UITaskSelectSlot>();
    ta->Replays = replays;
    // Only entries of TasksData get a board here, named after the task code: T01 reports to
    // "board_T01". Endless levels are not in this list, which the score tests rely on.
    for (auto& e : manager->TasksData) e.GooglePlayLeaderboard = "board_" + e.Task->TaskCode;
  }
  void TearDown() override {
    TimeAttackManager::ResetForTests();
    // Opening the list or a pause stops the static clock, and a test may end in that state.
    // Without this line the next test would start with a run that steps nothing.
    Clock::RunUpdate = true;
    ReplayFixture::TearDown();
  }
  // Enters the mode on the hidden slot as the menu does.
  void Enter(bool aggregate, bool endless) {
    // The flags go in before Init, which chooses between loading a task at once and opening the
    // list. Init returns before the hidden slot has arrived, so Settle has to run before a test
    // reads or writes any saved value.
    TimeAttackManager::SetTimeAttackMode(aggregate);
    TimeAttackManager::SetEndlessMode(endless);
    TimeAttackManager::SetTimeAttack(true);
    ta->Init();
    Settle();
  }
  int Rows() {
    Frames(1);  // the old rows go at the end of the frame
    int n = 0;
    // Counts only children that carry a row component, so other objects under the parent do not
    // distort the number.
    for (auto* c : ta->TaskParent->Children()) n += c->GetGameObject().GetComponent<UITaskSelectSlot>() != nullptr;
    return n;
  }
  // A pass of the loaded task in `time` seconds, through the completion wait.
  void Pass(float time) {
    // The manager's clock and the reported time are set alike, so whichever of the two is read
    // gives the same result.
    manager->Time = time;
    ta->OnTaskPassed(nullptr, time);
    EXPECT_TRUE(ta->Completing());
    // 140 frames outlast the completion wait: Completing() holds right after the pass and no
    // longer holds after them. A longer wait in the manager would need more frames here.
    Frames(140);
    EXPECT_FALSE(ta->Completing());
    Settle();
  }
  TimeAttackManager* ta = nullptr;
};

TEST_F(TimeAttack, ScoresRoundTheFloatProductTiesToEven) {
  // The product is rounded to float before it is rounded to an integer. 1.2345f is slightly above
  // 1.2345, yet times 1000 it becomes exactly 1234.5, a tie that goes to the even 1234. 0.0135f
  // gives 13.5 and goes up to the even 14, so neither plain truncation nor rounding halves up
  // passes both lines.
  EXPECT_EQ(TimeAttackManager::ScoreOfTime(1.2345f), 1234);
  EXPECT_EQ(TimeAttackManager::ScoreOfTime(12.3456f), 12346);
  EXPECT_EQ(TimeAttackManager::ScoreOfTime(0.0135f), 14);
  // 67.25 s is one minute and 7.25 s; seconds are padded to two digits and milliseconds to three,
  // while minutes are not padded.
  EXPECT_EQ(TimeAttackManager::FormatTime(67.25f), "1:07.250");
  EXPECT_EQ(TimeAttackManager::FormatTime(5.0f), "0:05.000");
}

TEST_F(TimeAttack, InitWaitsForTheHiddenSlot) {
  SaveSystem::SetFloat("keep", 1.0f);  // the desktop's slot TESTSLOT
  // The save worker held until the checks below: the hidden slot cannot arrive early.
  std::mutex m;
  std::condition_variable cv;
  bool open = false;
  SaveSystem::Submit([&] {
    std::unique_lock lock(m);
    // The predicate keeps the worker asleep through spurious wake-ups, and lets it pass straight
    // through if the flag was set before it got here.
    cv.wait(lock, [&] { return open; });
  });
  TimeAttackManager::SetTimeAttackMode(true);
  TimeAttackManager::SetTimeAttack(true);
  ta->Init();
  manager->LoadTask(2);  // before the hidden slot arrives: nothing of time attack runs yet
  EXPECT_EQ(SaveSystem::CurrentKey(), "TESTSLOT");
  EXPECT_FALSE(SaveSystem::HasKey("currentTask")) << "no value written into the desktop's slot";
  {
    // The flag changes under the same mutex the worker waits with; otherwise the notification
    // could fall between its test and its sleep, and Settle would wait on a blocked worker.
    std::lock_guard lock(m);
    open = true;
  }
  cv.notify_all();
  Settle();
  EXPECT_EQ(SaveSystem::CurrentKey(), "TimeAttack");
  EXPECT_EQ(Loaded(), "T01") << "aggregate with no stored position starts on task 1";
  // Read after the switch, so this value lies in the hidden slot; the default of -1 tells a
  // missing key from a stored one.
  EXPECT_EQ(SaveSystem::GetFloat("currentTask", -1), 1.0f);
  EXPECT_FALSE(ta->Paused);
  EXPECT_TRUE(TimeAttackManager::Playing);
}

TEST_F(TimeAttack, TheSingleVariantOpensOnTheListAndARowClickPlays) {
  Enter(false, false);
  EXPECT_TRUE(ta->TaskSelectScreen->ActiveSelf());
  EXPECT_TRUE(ta->Paused);
  EXPECT_FALSE(TimeAttackManager::Playing);
  EXPECT_FALSE(Clock::RunUpdate) << "a standing run steps nothing";
  // The argument is the index in the task list, the same number that a row carries as its TaskID.
  ta->TaskSelected(2);
  EXPECT_EQ(Loaded(), "T02");
  EXPECT_FALSE(ta->TaskSelectScreen->ActiveSelf());
  EXPECT_TRUE(TimeAttackManager::Playing);
  EXPECT_TRUE(Clock::RunUpdate);
  // Pause and resume; "PlayPause" on the list resumes the loaded task.
  ta->TogglePause();
  EXPECT_TRUE(ta->PauseScreen->ActiveSelf());
  ta->TogglePause();
  EXPECT_FALSE(ta->PauseScreen->ActiveSelf());
  ta->ShowTaskSelectScreen(true);
  ta->TogglePause();
  EXPECT_FALSE(ta->TaskSelectScreen->ActiveSelf());
  EXPECT_TRUE(TimeAttackManager::Playing);
  EXPECT_EQ(Loaded(), "T02");
}

TEST_F(TimeAttack, ListRows) {
  // A list of 12: 4 passed open 7 rows; endless shows up to 100 rows round the level.
  tasks_test::TaskFlowFixture::MakeList(9);  // 3 + 9 = 12 entries
  // Added entries need codes of their own, because the best time that marks a task as passed is
  // stored under the code plus "_bestTime". With shared codes one stored time would pass several
  // tasks.
  for (std::size_t i = 3; i < manager->TasksData.size(); ++i) manager->TasksData[i].Task->TaskCode = Code(static_cast<int>(i));
  Enter(false, false);
  // The open rows are the passed tasks plus three: 0 passed gives 3, and 4 passed gives 7. With
  // everything unlocked, the 12 entries less entry 0 give 11.
  EXPECT_EQ(Rows(), 3) << "nothing passed: tasks 1 to 3 (entry 0 has no row)";
  for (int i : {1, 2, 3, 4}) SaveSystem::SetFloat(Code(i) + "_bestTime", 10.0f);
  ta->DrawTasks();
  EXPECT_EQ(Rows(), 7) << "4 passed: 7 open, tasks 1 to 7";
  manager->UnlockAll = true;
  ta->DrawTasks();
  EXPECT_EQ(Rows(), 11);

  TimeAttackManager::SetEndlessMode(true);
  ta->DrawTasks();
  // Endless opens five levels beyond the completed count, and here level 0 does have a row.
  EXPECT_EQ(Rows(), 5) << "levelsCompleted 0: levels 0 to 4";
  EXPECT_EQ(TimeAttackManager::LevelsAvailable(), 5);
  // 295 completed plus 5 makes 300 levels, more than the 100 rows allowed. The window starts 50
  // before the current level 120, so it runs from 70 to 70 + 99 = 169.
  SaveSystem::SetFloat("levelsCompleted", 295);
  TaskManager::TaskToLoad = 120;
  ta->DrawTasks();
  EXPECT_EQ(Rows(), 100);
  EXPECT_EQ(ta->TaskParent->Children().front()->GetGameObject().GetComponent<UITaskSelectSlot>()->TaskID, 70);
  EXPECT_EQ(ta->TaskParent->Children().back()->GetGameObject().GetComponent<UITaskSelectSlot>()->TaskID, 169);
}

TEST_F(TimeAttack, TheListScrollsTheCurrentEntryIntoView) {
  struct Case {
    int entry, levels;
    float v;
  };
  // The position runs from 1 at the top to 0 at the bottom and is (entry - a) / (b - a), where b
  // is the first shown level and a the last shown less 3. For level 120 of 300 the rows are 70 to
  // 169, so b = 70, a = 166, and the result is -46 / -96, about 0.479. Level 4 of 5 gives 3 / -1 =
  // -3, which is limited to 0. With 4 levels a equals b, and the division by zero must not reach
  // the scroll bar.
  const Case cases[] = {
      {0, 5, 1.0f},                          // a = 1, b = 0: the top
      {4, 5, 0.0f},                          // the bottom
      {3, 0, 1.0f},                          // the list variants before any endless list
      {120, 300, (120.0f - 166) / (70 - 166)},
      {0, 4, 0.0f},                          // a = b = 0
  };
  for (Case c : cases) EXPECT_NEAR(TimeAttackManager::ListScrollPosition(c.entry, c.levels), c.v, 1e-5f) << c.entry;
}

TEST_F(TimeAttack, CompletionScreenAndInfoTexts) {
  struct Case {
    const char* name;
    float best, time;
    const char* line;
    bool mark;
  };
  // The times are exact in binary, so the differences print without rounding noise: 6.5 - 5 is
  // +1.500 and 4.75 - 5 is -0.250. An equal time shows no difference at all.
  const Case cases[] = {
      {"first pass", kInf, 5.0f, "Time: 0:05.000 (<color=green><b>New Personal Best!</b></color>)", true},
      {"1.5 s slower", 5.0f, 6.5f, "Time: 0:06.500 (<color=red>+1.500s</color>)", false},
      {"0.25 s faster", 5.0f, 4.75f, "Time: 0:04.750 (<color=green>-0.250s</color>)", true},
      {"equal", 5.0f, 5.0f, "Time: 0:05.000", false},
  };
  Enter(false, false);
  for (const Case& c : cases) {
    if (std::isinf(c.best))
      SaveSystem::SetFloat("T01_bestTime", kInf);
    else
      SaveSystem::SetFloat("T01_bestTime", c.best);
    ta->TaskSelected(1);
    // The load's reset took the last pass's lines out of the info text.
    EXPECT_EQ(manager->Appendix.find("TASK COMPLETED"), std::string::npos) << c.name;
    EXPECT_EQ(manager->Appendix.find("New Personal Best!"), std::string::npos) << c.name;
    // This flag is static and keeps the previous case's value, so it is cleared to let the check
    // below see this pass alone.
    ReplayManager::ShouldSaveReplay = false;
    manager->Time = c.time;
    ta->OnTaskPassed(nullptr, c.time);
    // Equalling the best still saves the replay, although it earns no personal best mark: the
    // "equal" case has true here and false on the next line.
    EXPECT_EQ(ReplayManager::ShouldSaveReplay, c.time <= c.best) << c.name;
    EXPECT_EQ(manager->Appendix.find("New Personal Best!") != std::string::npos, c.mark) << c.name;
    EXPECT_NE(manager->Appendix.find("TASK COMPLETED"), std::string::npos) << c.name;
    ta->SetPause(true);  // blocked during the wait
    EXPECT_FALSE(ta->PauseScreen->ActiveSelf()) << c.name;
    ta->ShowTaskSelectScreen(true);
    EXPECT_FALSE(ta->TaskSelectScreen->ActiveSelf()) << c.name;
    Frames(140);
    Settle();
    // The screen appears only after the wait, and leaves the run paused until the next
    // TaskSelected.
    EXPECT_TRUE(ta->TaskCompletedScreen->ActiveSelf()) << c.name;
    EXPECT_EQ(ta->TaskCompletedTime->GetText(), c.line) << c.name;
    EXPECT_EQ(ta->TaskCompletedScreenTitle->GetText(), "<b>TASK COMPLETED</b>") << c.name;
    EXPECT_EQ(ta->TaskCompletedNextButtonTitle->GetText(), "Next Task") << c.name;
    EXPECT_TRUE(ta->Paused);
  }
  // The last entry of the list leads into the evaluation.
  manager->UnlockAll = true;
  // The fixture's list has three entries, so index 2 is the last one.
  ta->TaskSelected(2);
  Pass(3.0f);
  EXPECT_EQ(ta->TaskCompletedScreenTitle->GetText(), "<b>LEARNING PHASE COMPLETE</b>");
  EXPECT_EQ(ta->TaskCompletedNextButtonTitle->GetText(), "Proceed to Evaluation");
}

TEST_F(TimeAttack, GhostLine) {
  Enter(false, false);
  // Written after Enter, since that switches slots; before it, the value would land in the
  // desktop's slot and not be found here.
  SaveSystem::SetFloat("T01_bestTime", 70.0f);
  ta->TaskSelected(1);
  struct Case {
    float time;
    const char* line;
  };
  // Against a best of 70 s, a ghost of 67.25 s is worth showing and one of 70.005 s is too slow by
  // 5 ms. A time of 0 is below the best but counts as no time, so it shows nothing.
  for (Case c : {Case{67.25f, "\n<b>Ghost:</b> 1:07.250"}, Case{70.005f, ""}, Case{0.0f, ""}}) {
    auto ghost = Ghost("T01", 1, "");
    ghost->Time = c.time;
    ta->OnGhostLoaded(ghost);
    EXPECT_EQ(ta->GhostText(), c.line) << c.time;
  }
}

TEST_F(TimeAttack, ScoresReachTheirBoardsWhateverTheService) {
  auto& fake = UseFake();
  Enter(false, false);
  ta->TaskSelected(1);
  struct Case {
    const char* name;
    bool signedIn, fail;
    int defer;
  };
  // The score must be handed over and the callback must come exactly once in each of these states;
  // a caller waiting for it would otherwise hang when the player is signed out or the service
  // fails.
  for (Case c : {Case{"signed in", true, false, 0}, Case{"signed out", false, false, 0},
                 Case{"failing", true, true, 0}, Case{"deferred 3 frames", true, false, 3}}) {
    fake.signedIn = c.signedIn;
    fake.failSubmit = c.fail;
    fake.deferFrames = c.defer;
    fake.submitted.clear();
    int calls = 0;
    ta->ReportScore("T01", 1234, [&] { ++calls; });
    // An answer may be given on a service tick and then queued for the main thread, so the two are
    // pumped in turn. Ten ticks are well beyond the three deferred frames, and would also expose a
    // second callback.
    for (int i = 0; i < 5; ++i) {
      fake.Tick();
      MainThreadDispatcher::RunPending();
      fake.Tick();
      MainThreadDispatcher::RunPending();
    }
    EXPECT_EQ(calls, 1) << c.name;
    EXPECT_EQ(fake.submitted, (std::vector<std::pair<std::string, int64_t>>{{"board_T01", 1234}})) << c.name;
  }
  int calls = 0;
  // No tick or dispatcher run follows, so the callback has to come from inside ReportScore itself.
  ta->ReportScore("Eval_0003", 10, [&] { ++calls; });
  EXPECT_EQ(calls, 1) << "no board: at once";
}

TEST_F(TimeAttack, EndlessPassesCountLevelsOnce) {
  auto& fake = UseFake();
  // Set before entering: endless levels are all played through this one task, not through entries
  // of the list.
  manager->EndlessTask.Task = HeldTask("Endless");
  Enter(false, true);
  SaveSystem::SetFloat("levelsCompleted", 7);
  // Makes level 7 the current one without building it; the direct call lets the manager take up
  // the new code as it would after a real load.
  TaskManager::CurrentTaskCode = "Eval_0007";
  ta->HandleTaskLoaded(nullptr);
  Pass(12.0f);
  // Seven completed means levels 0 to 6 are done, so passing level 7 raises the count to 8 and the
  // available levels to 8 + 5 = 13.
  EXPECT_EQ(SaveSystem::GetFloat("levelsCompleted", 0), 8.0f);
  EXPECT_EQ(TimeAttackManager::LevelsAvailable(), 13);
  EXPECT_EQ(fake.submitted, (std::vector<std::pair<std::string, int64_t>>{{"board_CompletedLevels", 8}}))
      << "the level's time goes nowhere; the count to CompletedLevels";
  EXPECT_EQ(ta->TaskCompletedScreenTitle->GetText(), "<b>LEVEL COMPLETED</b>");
  fake.submitted.clear();
  // The count of 8 already covers level 7, so neither the saved value nor the board may change.
  Pass(11.0f);  // a second pass of level 7
  EXPECT_EQ(SaveSystem::GetFloat("levelsCompleted", 0), 8.0f);
  EXPECT_TRUE(fake.submitted.empty());
}

TEST_F(TimeAttack, EnteringTwiceKeepsOneVolumeHandler) {
  auto* slider = engine::GameObject::Create("Volume")->AddComponent<engine::ui::Slider>();
  ta->MusicVolumeSlider = slider;
  // Entering again without an Exit between must not add a second handler, or each slider move
  // would be handled twice.
  Enter(true, false);
  Enter(true, false);
  EXPECT_EQ(slider->OnValueChanged.Runtime.Count(), 1);
  // Moving the slider goes through the handler, which proves that the one left is connected and
  // writes to the slot.
  slider->SetValue(0.7f);
  EXPECT_FLOAT_EQ(SaveSystem::GetFloat("musicVolume", 0), 0.7f);
  ta->Exit();
  EXPECT_EQ(slider->OnValueChanged.Runtime.Count(), 0);
  EXPECT_FALSE(TimeAttackManager::TimeAttackModeActive);
}

}  // namespace
}  // namespace modes_test
