/*
 * Drives a TaskManager through loading, passing, terminating and reloading, and checks what it
 * stores, announces and writes into its info text. The fixtures stack: TaskLoading adds a fake
 * time attack, TaskRun adds a four-task list with recorders and T02 loaded, and TaskFeedback adds
 * manual real time and recorded vibrations. Much of the state under test is static (mode flags,
 * event handlers, hooks, the save slot), so set-up and tear-down have to put it back between
 * tests. An attempt has to be activated before a pass or a termination counts, which is why the
 * helpers activate first. Time moves by explicit steps or counted frames, so the delays come out
 * the same on each run.
 */
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/time/Time.h"
#include "engine/ui/Text.h"
#include "game/persistence/DeviceFeedback.h"
#include "game/persistence/SaveRules.h"
#include "tests/game/tasks/TaskFlowFixture.h"

namespace tasks_test {
namespace {

using Varnholt::Strideon::IO::DeviceFeedback;
// Stands for "no best time": any finite time is lower, so a first pass beats it without a special
// case.
constexpr float kInf = std::numeric_limits<float>::infinity();

class TaskLoading : public TaskFlowFixture {
 protected:
  // Tests hand the address of timeAttack to TimeAttackManager, so its static state is reset first,
  // while this fixture and its member still exist.
  void TearDown() override {
    TimeAttackManager::ResetForTests();
    TaskFlowFixture::TearDown();
  }
  FakeTimeAttack timeAttack;
};

// Each row requests one position and checks both where it lands and which mode is on afterwards.
// With 2 of 10 tasks done, a request for 9 is cut back to 5. With 4 of 4 done, a request for 4 is
// past the end: time attack turns it into endless level 0, while without time attack it falls back
// to task 3. From endless mode, -1 leads back to the ordered run and turns AggregateTime on.
TEST_F(TaskLoading, PositionsAreClampedToTheOpenTasksAndTheEndsSwitchModes) {
  struct Case {
    const char* what;
    int completed, length;
    bool timeAttack, endless;
    int request;
    std::string loaded;
    int taskToLoad;
    bool endlessAfter, aggregateAfter;
  } cases[] = {
      {"position 0 loads 1", 0, 10, false, false, 0, "T01", 1, false, false},
      {"a negative position loads 1", 0, 10, false, false, -4, "T01", 1, false, false},
      {"2 of 10 done: 9 loads 5", 2, 10, false, false, 9, "T05", 5, false, false},
      {"past the end in time attack: endless level 0", 4, 4, true, false, 4, "Endless", 0, true, false},
      {"past the end on the desktop: the last task", 4, 4, false, false, 4, "T03", 3, false, false},
      {"endless 12 of 7 loads 6", 4, 4, true, true, 12, "Endless", 6, true, false},
      {"endless -1 returns to the ordered run", 1, 10, true, true, -1, "T03", 3, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The rows share one test body, so the engine and the static state of both managers are wiped
    // by hand, and SetUp is called again to build a fresh manager for the row.
    engine::Engine::Get().Reset();
    TaskManager::ResetForTests();
    TimeAttackManager::ResetForTests();
    SetUp();
    MakeList(c.length);
    std::vector<std::pair<std::string, std::string>> progress;
    // Tasks are completed from position 0 upwards, and the same keys are gathered so that the time
    // attack slot can be given matching progress below.
    for (int i = 0; i < c.completed; ++i) {
      Complete(i);
      progress.emplace_back(Code(i) + "_bestTime", SaveSystem::EncodeFloat(10.0f));
    }
    // A switch of mode loads time attack's own slot on the save worker, and that load may
    // land while the position is still being chosen. In play that slot is the one already in
    // use; here it holds the same progress, so the outcome does not hang on the worker.
    StoreSlot(Varnholt::Strideon::IO::kTimeAttackSlot, progress, 0, "01/01/2026 10:00:00");
    manager->EndlessTask.Task = HeldTask("Endless");
    // The fake belongs to the fixture and outlives a row, so calls recorded by the row before have
    // to go, or the exact comparison below would count them.
    timeAttack.calls.clear();
    TimeAttackManager::Install(&timeAttack);
    // The mode flags are set before LoadTask because the same request means different things by
    // mode: a position in the list, or a level in endless mode.
    TimeAttackManager::TimeAttackModeActive = c.timeAttack;
    TimeAttackManager::EndlessMode = c.endless;
    manager->LoadTask(c.request);
    EXPECT_EQ(Loaded(), c.loaded);
    EXPECT_EQ(TaskManager::TaskToLoad, c.taskToLoad);
    EXPECT_EQ(TimeAttackManager::EndlessMode, c.endlessAfter);
    EXPECT_EQ(TimeAttackManager::AggregateTime, c.aggregateAfter);
    // A change of mode in either direction must give exactly one Exit followed by one Init, and an
    // unchanged mode no call at all. Comparing the whole list also catches a wrong order or a
    // repeated call.
    const bool switched = c.endless != c.endlessAfter;
    EXPECT_EQ(timeAttack.calls, (switched ? std::vector<std::string>{"Exit", "Init"} : std::vector<std::string>{}));
    if (switched) {
      EXPECT_TRUE(TimeAttackManager::TimeAttackModeActive);
    }
  }
}

// With loadOnInit set, the fake loads a task from within Init, that is, while the outer
// LoadTask(4) is still switching to endless mode. The nested load and the outer one together may
// announce "Endless" just once.
TEST_F(TaskLoading, AnInitThatLoadsATaskItselfLeavesLevelZeroLoadedOnce) {
  MakeList(4);
  for (int i = 0; i < 4; ++i) Complete(i);
  manager->EndlessTask.Task = HeldTask("Endless");
  timeAttack.loadOnInit = true;
  TimeAttackManager::Install(&timeAttack);
  TimeAttackManager::TimeAttackModeActive = true;
  std::vector<std::string> announced;
  // The handler holds a reference to a local vector, so no task may load through it once the test
  // body has returned.
  TaskManager::OnTaskLoaded.Add(engine::HandlerKey::Tagged(this, &announced),
                                [&](Task* t) { announced.push_back(t ? t->TaskCode : "(none)"); });
  manager->LoadTask(4);
  EXPECT_EQ(announced, std::vector<std::string>{"Endless"});
  EXPECT_EQ(TaskManager::TaskToLoad, 0);
  EXPECT_TRUE(TimeAttackManager::EndlessMode);
}

// With no tasks, position 5 is past the end and time attack is on, which in a filled list would
// lead to endless mode. Here each call resets once and announces a null task, hence two of each,
// and handlers of OnTaskLoaded have to accept null.
TEST_F(TaskLoading, AnEmptyListResetsAndAnnouncesNoTaskNeverEndless) {
  TimeAttackManager::Install(&timeAttack);
  TimeAttackManager::TimeAttackModeActive = true;
  int resets = 0;
  std::vector<Task*> announced;
  TaskManager::OnReset.Add(engine::HandlerKey::Tagged(this, &resets), [&] { ++resets; });
  TaskManager::OnTaskLoaded.Add(engine::HandlerKey::Tagged(this, &announced), [&](Task* t) { announced.push_back(t); });
  manager->LoadTask(5);
  manager->ReloadTask();
  EXPECT_EQ(resets, 2);
  EXPECT_EQ(announced, (std::vector<Task*>{nullptr, nullptr}));
  EXPECT_FALSE(TimeAttackManager::EndlessMode);
  EXPECT_TRUE(timeAttack.calls.empty());
}

// The episode number goes up by one per ReloadTask and returns to 0 on any of the other loads used
// here. Two reloads of T02 give 2; LoadTask(2) then gives 0, although the task is the same.
TEST_F(TaskLoading, AReloadCountsEpisodesOtherLoadsStartAgain) {
  MakeList(5);
  manager->LoadTask(2);
  EXPECT_EQ(manager->Episode(), 0);
  manager->ReloadTask();
  manager->ReloadTask();
  EXPECT_EQ(manager->Episode(), 2);
  EXPECT_EQ(Loaded(), "T02");
  manager->LoadTask(2);
  EXPECT_EQ(manager->Episode(), 0) << "the same position by another path starts again";
  manager->LoadNextTask();
  EXPECT_EQ(Loaded(), "T03");
  manager->LoadPreviousTask();
  EXPECT_EQ(Loaded(), "T02");
  EXPECT_EQ(manager->Episode(), 0);
}

TEST_F(TaskLoading, TheOldTaskIsResetBeforeItIsDestroyedAtTheEndOfTheFrame) {
  MakeList(3);
  manager->LoadTask(1);
  // The Ref does not keep the task alive: Get() turns null once the object is destroyed, which is
  // what the checks below rely on.
  engine::Ref<Task> old = manager->LoadedTask;
  bool oldAliveAtReset = false;
  // OnReset handlers may still look at the old task, so the reset has to be announced before that
  // task goes away.
  TaskManager::OnReset.Add(engine::HandlerKey::Tagged(this, &oldAliveAtReset),
                           [&] { oldAliveAtReset = old.Get() != nullptr; });
  // Values other than zero, so that the zeros expected after the load prove that it cleared them.
  manager->Reward = 5;
  manager->Time = 3;
  manager->LoadTask(2);
  EXPECT_TRUE(oldAliveAtReset);
  EXPECT_TRUE(old.Get()) << "destroyed only at the end of the frame";
  EXPECT_EQ(manager->Reward, 0.0f);
  EXPECT_EQ(manager->Time, 0.0f);
  // One frame carries out the pending destruction. After it the parent holds one child, the new
  // task, so nothing of the old one is left in the hierarchy.
  Frames(1);
  EXPECT_FALSE(old.Get());
  EXPECT_EQ(parent->GetTransform().ChildCount(), 1);
  EXPECT_EQ(Loaded(), "T02");
}

TEST_F(TaskLoading, ABestTimeThatDoesNotDecodeReadsAsNoneWithOneWarning) {
  MakeList(2);
  // Written as a raw string rather than through SetFloat, so the key exists but its value cannot
  // be decoded.
  SaveSystem::SetString("T01_bestTime", "not a float");
  engine::LogCapture log;
  EXPECT_EQ(TaskManager::GetBestTimeForTask("T01"), kInf);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(TaskManager::GetBestTimeForTask("T00"), kInf);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << "an absent time is no fault";
  SaveSystem::SetFloat("T00_bestTime", 3.5f);
  // The member overload takes a list position and must agree with the static one, which takes a
  // code.
  EXPECT_EQ(manager->GetBestTimeForTask(0), 3.5f);
  EXPECT_EQ(manager->GetTaskIDFromCode("T01"), 1);
  // Codes are compared with case. An unknown code gives -1 as a position and null as a task, so
  // callers have to check before indexing.
  EXPECT_EQ(manager->GetTaskIDFromCode("t01"), -1);
  EXPECT_EQ(manager->GetTaskFromCode("nope"), nullptr);
}

// Starts each test with T02 loaded but not yet active. The recorders are attached before the load,
// and they note passes, terminations and unlocked achievements in the order they arrive.
class TaskRun : public TaskLoading {
 protected:
  void SetUp() override {
    TaskLoading::SetUp();
    MakeList(4);
    // Achievements are matched to tasks by list position, so T02 at position 2 unlocks "ach2".
    manager->GooglePlayAchievements = {"ach0", "ach1", "ach2", "ach3"};
    TaskManager::UnlockAchievement = [this](const std::string& id) { achievements.push_back(id); };
    TaskManager::OnPass.Add(engine::HandlerKey::Tagged(this, &passes),
                            [this](Task* t, float time) { passes.push_back({t ? t->TaskCode : "", time}); });
    TaskManager::OnTerminate.Add(engine::HandlerKey::Tagged(this, &terminations), [this] { ++terminations; });
    manager->LoadTask(2);
  }
  // Runs one whole attempt. Activate comes first because Pass does nothing on an inactive manager,
  // and Time is set right before Pass, which announces and stores it.
  void PassAt(float time) {
    manager->Activate();
    manager->Time = time;
    manager->Pass();
  }
  std::vector<std::string> achievements;
  std::vector<std::pair<std::string, float>> passes;
  int terminations = 0;
};

// Both endings are ignored before activation: no event, no state text, no stored time. The first
// ending also clears the active flag, so a Terminate right after a Pass cannot count the same
// attempt twice.
TEST_F(TaskRun, PassAndTerminateCountOnlyWhileActive) {
  manager->Pass();
  manager->Terminate();
  EXPECT_TRUE(passes.empty());
  EXPECT_EQ(terminations, 0);
  EXPECT_EQ(manager->StateText(), "");
  EXPECT_FALSE(SaveSystem::HasKey("T02_bestTime"));
  PassAt(4.0f);
  manager->Terminate();  // the second ending is ignored
  EXPECT_EQ(terminations, 0);
  ASSERT_EQ(passes.size(), 1u);
  EXPECT_EQ(passes[0].first, "T02");
  EXPECT_EQ(passes[0].second, 4.0f);
  EXPECT_EQ(manager->StateText(), TaskManager::kPassedText);
  EXPECT_FALSE(manager->Active());
  EXPECT_EQ(achievements, std::vector<std::string>{"ach2"});
}

// A first pass at 5.0 is stored, a second at 5.0 and one at 6.0 leave it alone, and 4.5 replaces
// it.
TEST_F(TaskRun, OnlyAStrictlyLowerTimeIsStored) {
  PassAt(5.0f);
  EXPECT_EQ(TaskManager::GetBestTimeForTask("T02"), 5.0f);
  manager->ReloadTask();
  PassAt(5.0f);
  manager->ReloadTask();
  PassAt(6.0f);
  EXPECT_EQ(TaskManager::GetBestTimeForTask("T02"), 5.0f);
  manager->ReloadTask();
  PassAt(4.5f);
  EXPECT_EQ(TaskManager::GetBestTimeForTask("T02"), 4.5f);
  EXPECT_EQ(passes.size(), 4u) << "every pass is announced, stored or not";
}

// A stored time no pass can have taken (a damaged or hand-edited save) reads as none, named
// once, so the next pass is stored over it instead of losing to it for good.
TEST_F(TaskRun, AStoredTimeNoPassCanHaveTakenGivesWayToTheNextPass) {
  // NaN compares false with every number, so a plain "is it lower" test would never replace it;
  // negative infinity and -5 lie below any time a run can take.
  for (float stored : {std::nanf(""), -INFINITY, -5.0f}) {
    SaveSystem::SetFloat("T02_bestTime", stored);
    // A fresh capture for each value: the two reads below may warn once between them, yet the next
    // bad value under the same key has to be warned about again.
    engine::LogCapture log;
    EXPECT_EQ(TaskManager::GetBestTimeForTask("T02"), kInf) << stored;
    EXPECT_EQ(TaskManager::GetBestTimeForTask("T02"), kInf) << stored;
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << stored;
    manager->ReloadTask();
    PassAt(4.0f);
    EXPECT_EQ(TaskManager::GetBestTimeForTask("T02"), 4.0f) << stored;
  }
}

// The two flags act separately. Time attack alone suppresses the state text but still unlocks
// "ach2"; with endless mode on as well, the pass is announced and no achievement follows.
TEST_F(TaskRun, TimeAttackSetsNoStateAndEndlessUnlocksNoAchievement) {
  TimeAttackManager::TimeAttackModeActive = true;
  PassAt(3.0f);
  EXPECT_EQ(manager->StateText(), "");
  EXPECT_EQ(achievements, std::vector<std::string>{"ach2"});
  TimeAttackManager::EndlessMode = true;
  // Loads by list entry. While endless mode is on, a position would be taken as an endless level
  // instead of T01.
  manager->LoadTask(manager->TasksData[1]);
  PassAt(3.0f);
  EXPECT_EQ(achievements.size(), 1u);
  EXPECT_EQ(passes.size(), 2u);
}

// Steps on an inactive manager add nothing. The sum 0.5 + 0.25 has an exact binary form, so the
// three timers can be compared for equality. A reload zeroes Time but keeps both totals and the
// active flag.
TEST_F(TaskRun, TheTimersRunOnlyWhileActive) {
  manager->AdvanceTimers(0.5f);
  EXPECT_EQ(manager->Time, 0.0f);
  manager->Activate();
  manager->AdvanceTimers(0.5f);
  manager->AdvanceTimers(0.25f);
  EXPECT_EQ(manager->Time, 0.75f);
  EXPECT_EQ(manager->TotalTime, 0.75f);
  EXPECT_EQ(manager->TotalPlaytime, 0.75f);
  manager->ReloadTask();
  EXPECT_EQ(manager->Time, 0.0f);
  EXPECT_EQ(manager->TotalTime, 0.75f) << "loads leave the totals";
  EXPECT_TRUE(manager->Active()) << "a load keeps the attempt's active flag";
}

TEST_F(TaskRun, LongRunsKeepTheirTimersExact) {
  manager->Activate();
  // Half an hour of 50 Hz steps on the task; a slot already at 20 hours plays one more.
  manager->TotalPlaytime = 72000.0f;
  // Plain float addition would fail here. Near 72000 neighbouring floats are 0.0078125 apart, so
  // each step of 0.02 would round to 0.0234375, and 90000 steps would add about 2109 s instead of
  // 1800.
  for (int i = 0; i < 90000; ++i) manager->AdvanceTimers(0.02f);
  EXPECT_NEAR(manager->Time, 1800.0f, 0.01f);
  EXPECT_NEAR(manager->TotalTime, 1800.0f, 0.01f);
  // The wider tolerance allows for the float spacing at this size, about 0.008.
  EXPECT_NEAR(manager->TotalPlaytime, 73800.0f, 0.02f);
  // A timer set from outside counts on from its new value.
  manager->ReloadTask();
  ASSERT_EQ(manager->Time, 0.0f);
  manager->AdvanceTimers(0.02f);
  EXPECT_FLOAT_EQ(manager->Time, 0.02f);
  // The total carries on from 1800 although Time was set back to zero.
  EXPECT_NEAR(manager->TotalTime, 1800.02f, 0.01f);
}

// Adds what happens after a termination: rumble or light bar, then the delayed reload. Real time
// is driven by hand, so a frame adds exactly the time the test gives it.
class TaskFeedback : public TaskRun {
 protected:
  void SetUp() override {
    TaskRun::SetUp();
    engine::Time::SetManualRealtime(true);
    DeviceFeedback::Vibrate = [this](long ms, int amplitude, bool cancel) {
      vibrations.push_back({ms, amplitude});
      EXPECT_FALSE(cancel);
    };
  }
  void TearDown() override {
    engine::Time::SetManualRealtime(false);
    engine::InputSystem::Get().Reset();
    TaskRun::TearDown();
  }
  // Frames of 1/60 s of (manual) real time each, for `seconds` in all.
  void After(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0)), 1.0f / 60.0f); }
  // Ends an attempt with a known reward and time, which the info text shows as 12 and 0:03.500. It
  // activates first because the manager ignores Terminate otherwise.
  void Terminate() {
    manager->Activate();
    manager->Reward = 12;
    manager->Time = 3.5f;
    manager->Terminate();
  }
  std::vector<std::pair<long, int>> vibrations;
};

TEST_F(TaskFeedback, TheReloadFollowsAfterAFifthOfASecondOfRealTime) {
  Terminate();
  EXPECT_EQ(terminations, 1);
  EXPECT_EQ(manager->StateText(), TaskManager::kTerminatedText);
  EXPECT_NE(manager->InfoTextContent().find("<b>Episode:</b> 0\n<b>Reward:</b> 12\n<b>Time:</b> 0:03.500"), std::string::npos);
  Clock::RunUpdate = false;  // a stopped clock does not hold it back
  // 0.18 s is 10.8 frames, rounded to 11, or 0.183 s: just short of the 0.2 s delay. The next 0.07
  // s adds 4 frames, 0.25 s in all, so the reload must have happened by then.
  After(0.18);
  EXPECT_EQ(manager->Episode(), 0);
  After(0.07);
  EXPECT_EQ(manager->Episode(), 1);
  EXPECT_EQ(manager->StateText(), "");
  EXPECT_EQ(manager->Time, 0.0f);
  EXPECT_EQ(Loaded(), "T02");
}

// Deactivate empties the info text at once but leaves the pending reload running, so the episode
// reaches 1. Disabling the manager drops the pending reload: even 0.5 s, more than twice the
// delay, leaves the episode at 1.
TEST_F(TaskFeedback, DeactivatingKeepsTheReloadDisablingTheManagerCancelsIt) {
  Terminate();
  manager->Deactivate();
  EXPECT_EQ(manager->InfoTextContent(), "");
  After(0.25);
  EXPECT_EQ(manager->Episode(), 1);
  Terminate();
  manager->SetEnabled(false);
  After(0.5);
  EXPECT_EQ(manager->Episode(), 1);
}

TEST_F(TaskFeedback, RumbleOrLightBarBySetting) {
  struct Case {
    bool vibration;
    engine::GamepadKind kind;
    bool motors, red;
    size_t vibrations;
  } cases[] = {
      {true, engine::GamepadKind::Xbox, true, false, 1},
      {false, engine::GamepadKind::DualShock, false, true, 0},
      {false, engine::GamepadKind::Xbox, false, false, 0},
  };
  for (const Case& c : cases) {
    // Removes the pad of the row before, so one pad at a time receives the feedback. The reference
    // taken below is good until the next Reset.
    engine::InputSystem::Get().Reset();
    auto& pad = engine::InputSystem::Get().AddDevice<engine::Gamepad>("Pad", c.kind);
    DeviceFeedback::Vibration = [&] { return c.vibration; };
    vibrations.clear();
    // Noted before the termination, so rows without the red light can check that the bar kept its
    // colour.
    const engine::Vec4 bar = pad.LightBarColor();
    // The manager lives on through all rows and its episode keeps counting, so the check below is
    // relative to this value.
    const int episode = manager->Episode();
    Terminate();
    EXPECT_EQ(pad.LowMotorSpeed(), c.motors ? 1.0f : 0.0f);
    EXPECT_EQ(pad.HighMotorSpeed(), c.motors ? 1.0f : 0.0f);
    EXPECT_EQ(pad.LightBarColor(), c.red ? engine::Vec4(1, 0, 0, 1) : bar);
    ASSERT_EQ(vibrations.size(), c.vibrations);
    if (c.vibrations) {
      EXPECT_EQ(vibrations[0], (std::pair<long, int>{100, 64}));
    }
    // 0.13 s is 8 frames, past the halfway point of 0.1 s but before the reload at 0.2 s; the
    // further 7 frames bring the sum to 0.25 s.
    After(0.13);
    EXPECT_EQ(pad.LowMotorSpeed(), 0.0f) << "the motors stop halfway";
    After(0.12);
    EXPECT_EQ(manager->Episode(), episode + 1) << "the reload follows in every case";
  }
}

class TaskInfoText : public TaskRun {};

// The time is rounded to whole milliseconds before it is split, so 59.9996 s becomes 60000 ms and
// reads "1:00.000", never "0:60.000". Minutes wrap at 60 and hours are dropped, so 61 minutes read
// "1:00.000" too.
TEST_F(TaskInfoText, DurationsToTheMillisecondWithoutHours) {
  struct Case {
    float seconds;
    const char* text;
  } cases[] = {{7.25f, "0:07.250"}, {59.9996f, "1:00.000"}, {61 * 60.0f, "1:00.000"}, {0.0f, "0:00.000"},
               {125.0f, "2:05.000"}, {0.0004f, "0:00.000"}, {0.0006f, "0:00.001"}};
  for (const Case& c : cases) EXPECT_EQ(TaskManager::FormatDuration(c.seconds), c.text) << c.seconds;
}

// Pins the text to the character, line breaks included: "\\r\\n" ends the sections, a bare "\\n"
// separates episode, reward and time. The reward is rounded, so 41.6 shows as 42.
TEST_F(TaskInfoText, TheWholeTextByMode) {
  manager->Activate();
  manager->Reward = 41.6f;
  manager->Time = 7.25f;
  manager->Appendix = "\nextra";
  manager->UpdateInfoText();
  EXPECT_EQ(manager->InfoTextContent(),
            "<b>Task:</b> Name of T02\r\n<size=30>\r\n<b>Episode:</b> 0\n<b>Reward:</b> 42\n<b>Time:</b> 0:07.250\r\n"
            "\nextra\r\n\r\n</size>");
  // The best time shows only in time attack.
  SaveSystem::SetFloat("T02_bestTime", 65.5f);
  manager->ReloadTask();
  manager->Time = 1.0f;
  manager->Appendix.clear();
  manager->UpdateInfoText();
  EXPECT_EQ(manager->InfoTextContent().find("Best"), std::string::npos);
  TimeAttackManager::TimeAttackModeActive = true;
  manager->ReloadTask();
  manager->UpdateInfoText();
  EXPECT_EQ(manager->InfoTextContent(),
            "<b>Task:</b> Name of T02\r\n<size=30>\r\n<b>Episode:</b> 2\n<b>Reward:</b> 0\n<b>Time:</b> 0:00.000\r\n"
            "<b>Best:</b> 1:05.500\r\n\r\n</size>");
  // Endless mode changes the heading to Evaluation and leaves out the episode and the reward; the
  // time and the best time stay.
  TimeAttackManager::EndlessMode = true;
  manager->UpdateInfoText();
  EXPECT_EQ(manager->InfoTextContent(),
            "<b>Evaluation:</b> Name of T02\r\n<size=30>\r\n<b>Time:</b> 0:00.000\r\n<b>Best:</b> 1:05.500\r\n\r\n</size>");
}

// ClockUpdate and Pass leave the text alone while the reward is exactly 0, whereas a direct
// UpdateInfoText still rebuilds it. A negative reward is not zero, so -3 does refresh.
TEST_F(TaskInfoText, NoRefreshWhileTheRewardIsZero) {
  manager->Activate();
  manager->UpdateInfoText();
  const std::string before = manager->InfoTextContent();
  manager->Time = 2.0f;
  manager->ClockUpdate();
  EXPECT_EQ(manager->InfoTextContent(), before);
  manager->Pass();
  EXPECT_EQ(manager->InfoTextContent().find("PASSED"), std::string::npos) << "a pass at reward 0 shows no state";
  manager->ReloadTask();
  manager->Activate();
  manager->Reward = -3.0f;
  manager->Time = 2.0f;
  manager->ClockUpdate();
  EXPECT_NE(manager->InfoTextContent().find("<b>Reward:</b> -3\n<b>Time:</b> 0:02.000"), std::string::npos);
  manager->Pass();
  EXPECT_NE(manager->InfoTextContent().find(std::string("\r\n\r\n") + TaskManager::kPassedText + "</size>"), std::string::npos);
}

TEST_F(TaskInfoText, ThePanelLabelShowsTheTextLinesAndWithoutAListTheStateLine) {
  auto* label = engine::GameObject::Create("Info")->AddComponent<engine::ui::Text>();
  manager->InfoText = label;
  manager->Activate();
  manager->Reward = 7;
  manager->UpdateInfoText();
  std::string expected = manager->InfoTextContent();
  // The label gets the text without carriage returns, so they are removed from the expected string
  // as well.
  std::erase(expected, '\r');
  EXPECT_EQ(label->GetText(), expected);
  EXPECT_TRUE(label->RichTextEnabled());
  manager->Deactivate();
  EXPECT_EQ(label->GetText(), "");

  // With the list emptied there is no task text to build, so the label shows the state line by
  // itself, and the reload clears it.
  manager->TasksData.clear();
  manager->Activate();
  manager->Terminate();
  EXPECT_EQ(label->GetText(), TaskManager::kTerminatedText);
  manager->ReloadTask();
  EXPECT_EQ(label->GetText(), "");
}

TEST_F(TaskRun, LeavingTheKillBoundsTerminatesAnActiveAttempt) {
  PuppetBodyParts* parts = AddAgent();
  Task* task = manager->LoadedTask.Get();
  task->KillBounds.Center = {0, 0, 5};
  // Size holds full extents, so the box runs from -5 to 5 in x, -10 to 10 in y and -10 to 20 in z.
  // The first centre of mass lies 0.1 inside on each axis; the second leaves through the bottom by
  // 0.5.
  task->KillBounds.Size = {10, 20, 30};
  manager->Activate();
  parts->CenterOfMass = {4.9f, -9.9f, 19.9f};
  // The bounds are checked as part of the timer step, so each new position needs a step before it
  // can end the attempt.
  manager->AdvanceTimers(0.02f);
  EXPECT_EQ(terminations, 0);
  parts->CenterOfMass = {0, -10.5f, 5};
  manager->AdvanceTimers(0.02f);
  EXPECT_EQ(terminations, 1);
}

}  // namespace
}  // namespace tasks_test
