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

Routine Outer(std::vector<std::string>& log) {
  log.push_back("outer-a");
  co_await Inner(log);
  log.push_back("outer-b");
}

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
  DestroyImmediate(&host->GetGameObject());
  Frames(3);
  EXPECT_EQ(log, (std::vector<std::string>{"first", "first"}));
  EXPECT_EQ(RoutineScheduler::Count(), 0);
}

namespace {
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
  EXPECT_EQ(other, 4);
  EXPECT_EQ(unnamed, 4);
  host->StopRoutine("Nothing");
  EXPECT_EQ(RoutineScheduler::CountNamed(second, "Fade"), 1);
}
