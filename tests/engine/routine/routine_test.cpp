/*
 * Runs coroutines on the scheduler and checks when each step happens and what ends a routine.
 * Starting one runs it up to its first wait at once; Frames() then resumes it as its waits come
 * due. The routines leave their trace in a log or a step counter passed by reference, which must
 * outlive them. A routine belongs to a host, a component or an object, and ends when that host's
 * object is switched off or destroyed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/routine/Routine.h"
#include "engine/scene/GameObject.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class Host : public Component {};

class RoutineTest : public test::EngineFixture {
 protected:
  std::vector<std::string> log;
  Host* host = nullptr;
  void SetUp() override {
    EngineFixture::SetUp();
    host = GameObject::Create("Host")->AddComponent<Host>();
  }
};

Routine Steps(std::vector<std::string>& log) {
  log.push_back("first");
  co_await WaitFrame{};
  log.push_back("second");
  co_await WaitFrame{};
  log.push_back("third");
}

Routine Inner(std::vector<std::string>& log) {
  log.push_back("inner-a");
  co_await WaitFrame{};
  log.push_back("inner-b");
}

// Awaiting another routine runs its first part straight away, and this one goes on in the same
// frame in which the inner one finishes.
Routine Outer(std::vector<std::string>& log) {
  log.push_back("outer-a");
  co_await Inner(log);
  log.push_back("outer-b");
}

// The real-time wait begins only once the game-time wait is over, so the two add up.
Routine Timed(std::vector<std::string>& log, float game, float real) {
  co_await WaitSeconds{game};
  log.push_back("game");
  co_await WaitRealSeconds{real};
  log.push_back("real");
}

}  // namespace

TEST_F(RoutineTest, FirstPartRunsAtOnceThenOneStepPerFrame) {
  auto h = host->StartRoutine(Steps(log));
  EXPECT_TRUE(h);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  Frames(1);
  EXPECT_EQ(log.back(), "second");
  Frames(1);
  EXPECT_EQ(log.back(), "third");
  // The routine ends in the frame that runs its last part; no further frame is needed to clear it
  // away.
  EXPECT_FALSE(RoutineScheduler::IsRunning(h));
}

TEST_F(RoutineTest, AwaitedRoutineRunsToCompletionFirst) {
  host->StartRoutine(Outer(log));
  EXPECT_EQ(log, (std::vector<std::string>{"outer-a", "inner-a"}));
  Frames(1);
  EXPECT_EQ(log, (std::vector<std::string>{"outer-a", "inner-a", "inner-b", "outer-b"}));
  EXPECT_EQ(RoutineScheduler::Count(), 0);
}

TEST_F(RoutineTest, GameTimeFollowsTheScaleAndRealTimeDoesNot) {
  host->StartRoutine(Timed(log, 1.0f, 0.5f));
  Time::SetTimeScale(0.5f);
  // At half speed each frame adds 1/120 s of game time, so 60 frames give 0.5 s of the 1 s wait.
  // After 61 more the total is 121/120 s, just past it. The real wait of 0.5 s then takes about 30
  // unscaled frames; the extra frame in each batch leaves room for rounding.
  Frames(60, 1.0f / 60);  // 0.5 s of game time
  EXPECT_TRUE(log.empty());
  Frames(61, 1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"game"}));
  Frames(31, 1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"game", "real"}));
}

TEST_F(RoutineTest, StoppedAndHostlessRoutinesEnd) {
  auto h = host->StartRoutine(Steps(log));
  host->StopRoutine(h);
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first"}));
  host->StartRoutine(Steps(log));
  // Destroys the host along with its object, so host must not be used after this.
  DestroyImmediate(&host->GetGameObject());
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
  EXPECT_EQ(RoutineScheduler::Count(), 0);
}

namespace {
// Has no end of its own, so the counter shows how long it was kept alive: one step at the start
// and one for each frame.
Routine Forever(int& steps) {
  for (;;) {
    ++steps;
    co_await WaitFrame{};
  }
}
}  // namespace

TEST_F(RoutineTest, StoppingANameStopsEveryInstanceOfItOnThatHostOnly) {
  int a = 0, b = 0, other = 0;
  host->StartRoutine("Fade", Forever(a));
  host->StartRoutine("Fade", Forever(b));
  Host* second = GameObject::Create("Second")->AddComponent<Host>();
  second->StartRoutine("Fade", Forever(other));
  int unnamed = 0;
  host->StartRoutine(Forever(unnamed));
  EXPECT_EQ(RoutineScheduler::CountNamed(host, "Fade"), 2);
  host->StopRoutine("Fade");
  Frames(3);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  // One step at the start plus three frames. The same name on another host, and an unnamed routine
  // on the same host, are left running.
  EXPECT_EQ(other, 4);
  EXPECT_EQ(unnamed, 4);
  host->StopRoutine("Nothing");
  EXPECT_EQ(RoutineScheduler::CountNamed(second, "Fade"), 1);
}

// Switched off and on again before the scheduler comes round, a host does not go on with
// the routines it had: they end when its object goes off, however that happens.
TEST_F(RoutineTest, AnObjectSwitchedOffAndOnWithinAFrameEndsItsRoutines) {
  struct Case {
    const char* name;
    bool onObject;  // the object itself hosts the routine, not a component
    bool viaParent;
  };
  for (const Case& c : {Case{"component, own switch", false, false}, Case{"component, parent's switch", false, true},
                        Case{"object, own switch", true, false}, Case{"object, parent's switch", true, true}}) {
    SCOPED_TRACE(c.name);
    GameObject* parent = GameObject::Create("Parent");
    Host* child = GameObject::Create("Child")->AddComponent<Host>();
    child->GetTransform().SetParent(&parent->GetTransform());
    int steps = 0;
    RoutineHandle h = c.onObject ? RoutineScheduler::Start(&child->GetGameObject(), Forever(steps))
                                 : child->StartRoutine(Forever(steps));
    GameObject& toggled = c.viaParent ? *parent : child->GetGameObject();
    toggled.SetActive(false);
    // Checked before any frame runs: the routine ends inside SetActive(false), not at the
    // scheduler's next round. That is why switching back on cannot rescue it.
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));
    toggled.SetActive(true);
    Frames(3);
    EXPECT_EQ(steps, 1);
    EXPECT_FALSE(RoutineScheduler::IsRunning(h));
    DestroyImmediate(parent);
  }
  EXPECT_EQ(RoutineScheduler::Count(), 0);
}

// Unlike switching the object off, disabling the component ends nothing: one step at the start and
// two frames make 3.
TEST_F(RoutineTest, ADisabledComponentKeepsItsRoutines) {
  int steps = 0;
  host->StartRoutine(Forever(steps));
  host->SetEnabled(false);
  Frames(2);
  EXPECT_EQ(steps, 3);
}

namespace {
// Switches its own object off and on in one step, then would go on stepping.
Routine TogglesItsOwnObject(Component* c, int& steps) {
  ++steps;
  co_await WaitFrame{};
  ++steps;
  c->GetGameObject().SetActive(false);
  c->GetGameObject().SetActive(true);
  ++steps;  // the rest of the step still runs
  co_await WaitFrame{};
  ++steps;
}

// Starts a routine on another host whose first part switches this one's object off.
Routine StartsOneThatStopsThisOne(Component* self, Component* other, int& steps) {
  // The victim is passed as a parameter because a coroutine keeps its parameters in its own frame,
  // while captures would stay in the lambda, a temporary gone after this statement. The co_return
  // is what makes the body a coroutine.
  other->StartRoutine([](Component* victim) -> Routine {
    victim->GetGameObject().SetActive(false);
    co_return;
  }(self));
  ++steps;  // this step finishes although its routine was stopped under it
  co_await WaitFrame{};
  ++steps;
}
}  // namespace

TEST_F(RoutineTest, ARoutineThatSwitchesItsOwnObjectOffEndsAfterItsStep) {
  int steps = 0;
  host->StartRoutine(TogglesItsOwnObject(host, steps));
  Frames(3);
  // One step at the start and two in the first frame, around the toggle. The fourth, after the
  // second wait, is not reached.
  EXPECT_EQ(steps, 3);
  EXPECT_EQ(RoutineScheduler::Count(), 0);

  Host* other = GameObject::Create("Other")->AddComponent<Host>();
  int outer = 0;
  host->StartRoutine(StartsOneThatStopsThisOne(host, other, outer));
  EXPECT_EQ(outer, 1);
  // Switched on again so that an inactive object cannot be the reason the count stays at 1: the
  // routine itself has ended.
  host->GetGameObject().SetActive(true);
  Frames(2);
  EXPECT_EQ(outer, 1);
  EXPECT_EQ(RoutineScheduler::Count(), 0);
}
