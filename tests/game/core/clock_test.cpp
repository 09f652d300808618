#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/PhysicsHost.h"
#include "engine/scene/Scene.h"
#include "game/core/Clock.h"
#include "tests/game/core/CoreFixture.h"

using Varnholt::Strideon::Systems::Clock;

namespace {

// A world that writes each step into the shared trace.
struct TraceWorld : engine::IPhysicsWorld {
  std::vector<std::string>* trace;
  std::vector<float> steps;
  explicit TraceWorld(std::vector<std::string>* t) : trace(t) {}
  void Step(float dt) override {
    steps.push_back(dt);
    trace->push_back("world");
  }
  engine::Vec3 Gravity() const override { return {}; }
  void SetGravity(engine::Vec3) override {}
};

// Counts what the clock raises.
struct Probe {
  std::vector<std::string>* trace;
  int pre = 0, post = 0, update = 0, fixed = 0;
  void Pre(float) { ++pre; trace->push_back("pre"); }
  void Post(float) { ++post; trace->push_back("post"); }
  void Update() { ++update; trace->push_back("update"); }
  void Fixed() { ++fixed; }
  void Subscribe() {
    Clock::OnPrePhysics.Add(this, &Probe::Pre);
    Clock::OnPostPhysics.Add(this, &Probe::Post);
    Clock::OnUpdate.Add(this, &Probe::Update);
    Clock::OnFixedUpdate.Add(this, &Probe::Fixed);
  }
  void Zero() { pre = post = update = fixed = 0; }
};

class ClockTest : public Varnholt::test::CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    auto w = std::make_unique<TraceWorld>(&trace);
    world = w.get();
    engine::PhysicsHost::SetWorld(std::move(w));
    probe.Subscribe();
  }
  // A clock past its skipped first frame.
  Clock* ReadyClock(float fixedStep) {
    engine::Time::SetFixedDeltaTime(fixedStep);
    Clock* clock = Clock::Init();
    Frames(1, fixedStep);
    EXPECT_TRUE(clock->Ready);
    EXPECT_EQ(probe.update, 0);
    EXPECT_EQ(probe.pre, 0);
    probe.Zero();
    trace.clear();
    return clock;
  }
  std::vector<std::string> trace;
  TraceWorld* world = nullptr;
  Probe probe{&trace};
};

struct StepCase {
  const char* name;
  float fixedStep;
  std::vector<float> frames;
  std::vector<int> steps;       // physics steps in each frame
  std::vector<float> balances;  // accumulator after each frame
};

class ClockStepTable : public ClockTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(ClockStepTable, StepsAndBalancePerFrame) {
  const StepCase& c = GetParam();
  Clock* clock = ReadyClock(c.fixedStep);
  for (size_t i = 0; i < c.frames.size(); ++i) {
    SCOPED_TRACE("frame " + std::to_string(i));
    probe.Zero();
    Frames(1, c.frames[i]);
    EXPECT_EQ(probe.pre, c.steps[i]);
    EXPECT_EQ(probe.post, c.steps[i]);
    EXPECT_EQ(probe.update, 1);  // also in frames without a step, and with a frame time of 0
    EXPECT_NEAR(clock->Accumulator(), c.balances[i], 1e-6f);
  }
  for (float dt : world->steps) EXPECT_EQ(dt, c.fixedStep);
}

INSTANTIATE_TEST_SUITE_P(
    Clock, ClockStepTable,
    ::testing::Values(
        // A step of twice the frame time: one step, then an exact zero balance and none.
        StepCase{"Alternation", 0.03125f, {0.015625f, 0.015625f, 0.015625f, 0.015625f, 0.015625f},
                 {1, 0, 1, 0, 1}, {-0.015625f, 0.0f, -0.015625f, 0.0f, -0.015625f}},
        StepCase{"ExactZeroBalance", 0.0625f, {0.125f, 0.125f}, {2, 2}, {0.0f, 0.0f}},
        // A long frame is caught up in full; the remainder is paid in advance.
        StepCase{"LongFrame", 0.03125f, {0.25f, 0.1f}, {8, 4}, {0.0f, 0.1f - 0.125f}},
        // A frame time of 0 steps nothing and keeps the balance.
        StepCase{"ZeroFrameTime", 0.03125f, {0.015625f, 0.0f, 0.015625f}, {1, 0, 0},
                 {-0.015625f, -0.015625f, 0.0f}}),
    [](const ::testing::TestParamInfo<StepCase>& info) { return std::string(info.param.name); });

TEST_F(ClockTest, InitSwitchesAutoSimulationOffOnceAndMakesOnePersistentClock) {
  EXPECT_EQ(Clock::Instance(), nullptr);
  ASSERT_TRUE(engine::PhysicsHost::AutoSimulation());
  Clock* clock = Clock::Init();
  ASSERT_NE(clock, nullptr);
  EXPECT_FALSE(engine::PhysicsHost::AutoSimulation());
  EXPECT_EQ(clock->GetGameObject().Name(), "Clock");
  EXPECT_EQ(clock->GetGameObject().GetScene(), engine::SceneManager::PersistentScene());
  engine::PhysicsHost::SetAutoSimulation(true);
  EXPECT_EQ(Clock::Init(), clock);
  EXPECT_TRUE(engine::PhysicsHost::AutoSimulation());  // switched off only at creation
  engine::DestroyImmediate(&clock->GetGameObject());
  EXPECT_EQ(Clock::Instance(), nullptr);  // a destroyed clock counts as none
}

TEST_F(ClockTest, StepOrderIsPrePhysicsWorldPostPhysicsThenUpdate) {
  ReadyClock(0.0625f);
  Frames(1, 0.125f);
  EXPECT_EQ(trace, (std::vector<std::string>{"pre", "world", "post", "pre", "world", "post", "update"}));
}

TEST_F(ClockTest, FirstPositiveFrameOfANewClockIsSkipped) {
  engine::Time::SetFixedDeltaTime(0.03125f);
  Clock* clock = Clock::Init();
  Frames(2, 0.0f);  // frames of no time do not count
  EXPECT_FALSE(clock->Ready);
  Frames(1, 0.015625f);
  EXPECT_TRUE(clock->Ready);
  EXPECT_EQ(probe.update + probe.pre + probe.post, 0);
  EXPECT_EQ(clock->Accumulator(), 0.0f);
  Frames(1, 0.015625f);
  EXPECT_EQ(probe.update, 1);
  EXPECT_EQ(probe.pre, 1);
}

TEST_F(ClockTest, NewTargetFrameRateSkipsTheNextPositiveFrameAlsoWhileFrozen) {
  Clock* clock = ReadyClock(0.03125f);
  Clock::AutoSimulatePhysics = false;
  Clock::SetTargetFrameRate(30);
  EXPECT_EQ(Clock::TargetFrameRate(), 30);
  EXPECT_EQ(engine::Time::TargetFrameRate(), 30);
  EXPECT_FALSE(clock->Ready);
  Frames(1, 0.0f);
  Frames(1, 0.015625f);
  EXPECT_EQ(probe.update, 0);
  Frames(1, 0.015625f);
  EXPECT_EQ(probe.update, 1);
  EXPECT_EQ(probe.pre, 0);
}

TEST_F(ClockTest, RunUpdateOffSilencesEverythingAndKeepsTheBalance) {
  Clock* clock = ReadyClock(0.03125f);
  Frames(1, 0.015625f);
  ASSERT_EQ(clock->Accumulator(), -0.015625f);
  probe.Zero();
  Clock::RunUpdate = false;
  Frames(4, 0.02f);  // long enough for engine fixed ticks
  EXPECT_EQ(probe.pre + probe.post + probe.update + probe.fixed, 0);
  EXPECT_EQ(clock->Accumulator(), -0.015625f);
  EXPECT_TRUE(clock->Ready);
  Clock::RunUpdate = true;
  Frames(1, 0.015625f);  // resumes with the kept balance: exactly 0, no step, no skip
  EXPECT_EQ(probe.pre, 0);
  EXPECT_EQ(probe.update, 1);
  EXPECT_EQ(clock->Accumulator(), 0.0f);
}

TEST_F(ClockTest, FixedUpdateFollowsTheEngineTicksWhileRunUpdateIsOn) {
  engine::Time::SetFixedDeltaTime(0.02f);
  Clock::Init();
  Frames(1, 0.05f);  // the clock's skipped frame: the engine ticks still reach OnFixedUpdate
  EXPECT_EQ(probe.update, 0);
  EXPECT_EQ(probe.fixed, 2);
  EXPECT_TRUE(world->steps.empty());  // the engine no longer steps the world itself
}

TEST_F(ClockTest, AutoSimulatePhysicsOffRaisesOnlyUpdate) {
  Clock* clock = ReadyClock(0.03125f);
  Clock::AutoSimulatePhysics = false;
  Frames(3, 0.1f);
  EXPECT_EQ(probe.update, 3);
  EXPECT_EQ(probe.pre, 0);
  EXPECT_TRUE(world->steps.empty());
  EXPECT_EQ(clock->Accumulator(), 0.0f);
  // Code that steps the world itself still gets a complete step.
  Clock::SimulatePhysics(0.01f);
  EXPECT_EQ(probe.pre, 1);
  EXPECT_EQ(probe.post, 1);
  EXPECT_EQ(world->steps, std::vector<float>{0.01f});
}

engine::Routine CountFrames(int* n) {
  for (;;) {
    ++*n;
    co_await engine::WaitFrame{};
  }
}

TEST_F(ClockTest, RoutinesRunOnTheClockAcrossScenesAndPauses) {
  int ticks = 0;
  EXPECT_FALSE(Clock::StartCoroutineWrap(CountFrames(&ticks)));  // no clock yet
  EXPECT_EQ(ticks, 0);
  Clock::StopCoroutineWrap(engine::RoutineHandle{1});             // nothing happens
  Clock::Init();
  engine::RoutineHandle h = Clock::StartCoroutineWrap(CountFrames(&ticks));
  ASSERT_TRUE(h);
  EXPECT_EQ(ticks, 1);  // the first part runs at once
  Clock::RunUpdate = false;
  engine::SceneManager::LoadScene("Game");
  Frames(2);
  EXPECT_EQ(ticks, 3);
  Clock::StopCoroutineWrap(h);
  Frames(2);
  EXPECT_EQ(ticks, 3);
}

// Handlers changing the list during a raise, duplicates and failures, through the clock.
struct Handler {
  std::vector<std::string>* calls;
  std::string name;
  void On() { calls->push_back(name); }
  void Throw() {
    calls->push_back(name);
    throw std::runtime_error("boom from " + name);
  }
};

TEST_F(ClockTest, DuplicateHandlersRunTwiceAndOneRemovalLeavesOne) {
  ReadyClock(0.03125f);
  std::vector<std::string> calls;
  Handler a{&calls, "a"};
  Clock::OnUpdate.Add(&a, &Handler::On);
  Clock::OnUpdate.Add(&a, &Handler::On);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a", "a"}));
  calls.clear();
  Clock::OnUpdate.Remove(&a, &Handler::On);  // a handler built anew from the same object and method
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"a"}));
}

TEST_F(ClockTest, HandlersAddedOrRemovedDuringARaise) {
  ReadyClock(0.03125f);
  std::vector<std::string> calls;
  Handler b{&calls, "b"}, late{&calls, "late"};
  auto first = engine::HandlerKey::Tagged(&calls, "first");
  auto self = engine::HandlerKey::Tagged(&calls, "self");
  Clock::OnUpdate.Add(self, [&] {
    calls.push_back("self");
    Clock::OnUpdate.Remove(self);
  });
  Clock::OnUpdate.Add(first, [&] {
    calls.push_back("first");
    Clock::OnUpdate.Remove(&b, &Handler::On);
    Clock::OnUpdate.Add(&late, &Handler::On);
  });
  Clock::OnUpdate.Add(&b, &Handler::On);
  Frames(1);
  // b was removed before its turn: it does not run (its owner may be going away);
  // late was added during the raise: it waits for the next one.
  EXPECT_EQ(calls, (std::vector<std::string>{"self", "first"}));
  calls.clear();
  Clock::OnUpdate.Remove(first);
  Frames(1);
  EXPECT_EQ(calls, (std::vector<std::string>{"late"}));
}

TEST_F(ClockTest, AThrowingHandlerIsLoggedEveryTimeAndTheRestStillRun) {
  ReadyClock(0.03125f);
  std::vector<std::string> calls;
  Handler bad{&calls, "bad"}, after{&calls, "after"};
  auto pre = engine::HandlerKey::Tagged(&calls, "pre");
  Clock::OnPrePhysics.Add(pre, [&](float) { throw std::runtime_error("pre failed"); });
  Clock::OnUpdate.Add(&bad, &Handler::Throw);
  Clock::OnUpdate.Add(&after, &Handler::On);
  engine::LogCapture log;
  Frames(2, 0.03125f);
  EXPECT_EQ(calls, (std::vector<std::string>{"bad", "after", "bad", "after"}));
  EXPECT_EQ(world->steps.size(), 2u);  // the step still runs after a failed pre-physics handler
  EXPECT_EQ(probe.post, 2);
  int bads = 0, pres = 0;
  for (const auto& line : log.Lines()) {
    ASSERT_EQ(line.level, engine::LogLevel::Error);
    // "{message}\n{stack trace}"
    if (line.text.rfind("boom from bad\n", 0) == 0) ++bads;
    if (line.text.rfind("pre failed\n", 0) == 0) ++pres;
    EXPECT_GT(line.text.size(), line.text.find('\n') + 1) << "no stack trace in: " << line.text;
  }
  EXPECT_EQ(bads, 2);
  EXPECT_EQ(pres, 2);
}

}  // namespace
