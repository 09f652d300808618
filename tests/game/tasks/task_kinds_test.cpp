/*
 * Checks how each scored task kind turns the puppet's centre of mass into progress, reward and a
 * pass. A test configures a held task, lets the manager load it, activates the manager, then
 * places the centre of mass and scores single steps by hand, so no physics has to run. The manager
 * and the body parts are shared by all steps of a test, and results are read back from the
 * manager's Reward and Active and from a count of passes.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/tasks/DistanceTasks.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/WaypointTask.h"
#include "tests/game/tasks/TaskFlowFixture.h"

namespace tasks_test {
namespace {

using Varnholt::Strideon::Resources::Tasks::Axis;
using Varnholt::Strideon::Resources::Tasks::DistanceFromPointTask;
using Varnholt::Strideon::Resources::Tasks::DistanceToPointTask;
using Varnholt::Strideon::Resources::Tasks::ScoredTask;
using Varnholt::Strideon::Resources::Tasks::SingleAxisMovementTask;
using Varnholt::Strideon::Resources::Tasks::WaypointTask;
using engine::Vec3;

class TaskKinds : public TaskFlowFixture {
 public:
  void SetUp() override {
    TaskFlowFixture::SetUp();
    parts = AddAgent();
    TaskManager::OnPass.Add(engine::HandlerKey::Tagged(this, &passes), [this](Task*, float) { ++passes; });
  }
  // A bare transform at p, for tasks that refer to a point in the scene.
  engine::Transform* Point(Vec3 p) {
    auto* go = engine::GameObject::Create("Point");
    go->GetTransform().SetPosition(p);
    return &go->GetTransform();
  }
  // The kind as the manager loads it: held, copied, created.
  template <class T>
  T* Load(const std::function<void(T&)>& configure) {
    // The old list is dropped so that a test can load several tasks in turn; the task under test
    // sits at index 1 and entry 0 stays empty.
    manager->TasksData.clear();
    manager->TasksData.resize(2);
    T* held = HeldTask<T>("Kind");
    // With a total of 100 the reward reads as a percentage of progress. It is set before configure
    // runs, so a test may still override it.
    held->TotalReward = 100;
    configure(*held);
    manager->TasksData[1].Task = held;
    manager->LoadTask(1);
    // The loaded task is returned, not the held one: later changes to the held task would not
    // reach the one being scored. The cast gives null if the loaded task is of another kind.
    return dynamic_cast<T*>(manager->LoadedTask.Get());
  }
  // One scored step at centre of mass `com` and task time `time`.
  void Step(ScoredTask& task, Vec3 com, float time = 0.0f) {
    // Time and centre of mass must be in place before ScoreProgress, which works the reward out
    // from them. At the default time of 0 a decay takes nothing off.
    manager->Time = time;
    parts->CenterOfMass = com;
    task.ScoreProgress(0.02f);
  }
  PuppetBodyParts* parts = nullptr;
  int passes = 0;
};

TEST_F(TaskKinds, ProgressRewardAndPassOfEachKind) {
  using Make = std::function<ScoredTask*(TaskKinds&)>;
  // Progress is distance over target, and the decay times the time comes off the reward: 2 of 4 m
  // gives 50, less 2 * 5, leaves 40. Mask 5 is X+Z and drops the height of the centre of mass but
  // not that of the point, so a point at height 2 is 2 m away from {0, 7, 0}, half of 4.
  auto from = [](int mask, Vec3 point, float target, float decay = 0, bool clamped = true) -> Make {
    return [=](TaskKinds& f) {
      return f.Load<DistanceFromPointTask>([&](DistanceFromPointTask& t) {
        t.Axis = mask, t.DistanceFrom = f.Point(point), t.TargetDistance = target, t.TimeDecay = decay;
        t.Clamped = clamped;
      });
    };
  };
  // Progress is the distance covered since the start over the distance to cover, with the start at
  // the origin. For a point 10 m away and a target of 1, standing at x = 4.5 leaves 5.5 m, so (10
  // - 5.5) / (10 - 1) is a half. When target and start distance are equal there is nothing to
  // cover, and progress stays 0 even on the point itself.
  auto to = [](int mask, Vec3 point, float target, bool clamped = true) -> Make {
    return [=](TaskKinds& f) {
      return f.Load<DistanceToPointTask>([&](DistanceToPointTask& t) {
        t.Axis = mask, t.DistanceTo = f.Point(point), t.TargetDistance = target, t.Clamped = clamped;
      });
    };
  };
  // Progress is (position - s) / (t - s) along one axis, so a target below the start works as
  // well: from 10 to 0, a height of 5 is halfway. Unclamped, -3 on the way from 0 to 15 gives -20.
  auto axis = [](Axis a, float s, float t, bool clamped = true) -> Make {
    return [=](TaskKinds& f) {
      return f.Load<SingleAxisMovementTask>([&](SingleAxisMovementTask& k) {
        k.Axis = a, k.StartingCoordinate = s, k.TargetCoordinate = t, k.Clamped = clamped;
      });
    };
  };
  struct Case {
    const char* what;
    Make make;
    Vec3 com;
    float time;
    float reward;
    bool passed;
  } cases[] = {
      {"from: 2 of 4 m after 5 s at decay 2", from(5, {0, 0, 0}, 4, 2), {2, 0, 0}, 5, 40, false},
      {"from: target 0 never progresses", from(5, {0, 0, 0}, 0, 2), {50, 0, 0}, 3, -6, false},
      {"from: the point's height counts under an X+Z mask", from(5, {0, 2, 0}, 4), {0, 7, 0}, 0, 50, false},
      {"from: exactly the target distance passes", from(5, {1, 0, 1}, 5), {4, 0, 5}, 0, 100, true},
      {"from: unclamped beyond the target", from(5, {0, 0, 0}, 4, 0, false), {0, 0, 6}, 0, 150, true},
      {"to: at the start distance", to(7, {10, 0, 0}, 1), {0, 0, 0}, 0, 0, false},
      {"to: halfway", to(7, {10, 0, 0}, 1), {4.5f, 0, 0}, 0, 50, false},
      {"to: within the target passes", to(7, {10, 0, 0}, 1), {9, 0, 0}, 0, 100, true},
      {"to: unclamped behind the start", to(7, {10, 0, 0}, 1, false), {-2, 0, 0}, 0, -200.0f / 9, false},
      {"to: clamped behind the start", to(7, {10, 0, 0}, 1), {-2, 0, 0}, 0, 0, false},
      {"to: target equal to the point's distance", to(7, {3, 0, 4}, 5), {3, 0, 4}, 0, 0, false},
      {"to: an empty mask measures from the origin", to(0, {10, 0, 0}, 1), {10, 0, 0}, 0, 0, false},
      {"axis: halfway along z", axis(Axis::Z, 0, 15), {9, 9, 7.5f}, 0, 50, false},
      {"axis: clamped behind the start", axis(Axis::Z, 0, 15), {0, 0, -3}, 0, 0, false},
      {"axis: unclamped behind the start", axis(Axis::Z, 0, 15, false), {0, 0, -3}, 0, -20, false},
      {"axis: exactly the target passes", axis(Axis::X, 0, 15), {15, 0, 0}, 0, 100, true},
      {"axis: a target below the start", axis(Axis::Y, 10, 0), {0, 5, 0}, 0, 50, false},
      {"axis: start equal to target never passes", axis(Axis::X, 3, 3), {3, 0, 0}, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    passes = 0;
    // Each case loads a fresh task, so a pass or a reward from the case before does not carry
    // over.
    ScoredTask* task = c.make(*this);
    ASSERT_NE(task, nullptr);
    manager->Activate();
    Step(*task, c.com, c.time);
    EXPECT_NEAR(manager->Reward, c.reward, 1e-4f);
    EXPECT_EQ(passes, c.passed ? 1 : 0);
    // A pass ends the attempt, so the manager stays active exactly when the case does not pass.
    EXPECT_EQ(manager->Active(), !c.passed);
  }
}

TEST_F(TaskKinds, NothingIsScoredWhileTheManagerIsNotActive) {
  auto* task = Load<SingleAxisMovementTask>([](SingleAxisMovementTask& t) {
    t.Axis = Axis::Z;
    t.TargetCoordinate = 10;
  });
  manager->Activate();
  Step(*task, {0, 0, 4});
  EXPECT_NEAR(task->PercentComplete(), 0.4f, 1e-6f);
  manager->Terminate();
  // 20 lies beyond the target of 10 and would pass if it were scored; reward and percentage
  // instead keep their values from z = 4.
  Step(*task, {0, 0, 20});
  EXPECT_FLOAT_EQ(manager->Reward, 40);
  EXPECT_NEAR(task->PercentComplete(), 0.4f, 1e-6f);
  EXPECT_EQ(passes, 0);
}

// PercentComplete is z over the target coordinate, held at 0 from below, and ignores both Axis and
// the start: z = 5 with a target of 20 gives 0.25, although x = 6 is only 1 of 15 m along the
// scored axis.
TEST_F(TaskKinds, PercentCompleteFollowsZWhateverTheAxis) {
  auto* task = Load<SingleAxisMovementTask>([](SingleAxisMovementTask& t) {
    t.Axis = Axis::X;
    t.StartingCoordinate = 5;
    t.TargetCoordinate = 20;
  });
  manager->Activate();
  Step(*task, {6, 0, 5});
  EXPECT_FLOAT_EQ(task->PercentComplete(), 0.25f);
  Step(*task, {6, 0, -5});
  EXPECT_FLOAT_EQ(task->PercentComplete(), 0.0f);
  // A target of 0 cannot serve as a divisor, so the percentage stays 0 while the reward, which
  // counts from the start at -5, still rises.
  auto* zero = Load<SingleAxisMovementTask>([](SingleAxisMovementTask& t) { t.StartingCoordinate = -5; });
  manager->Activate();
  Step(*zero, {-2, 0, 5});
  EXPECT_FLOAT_EQ(zero->PercentComplete(), 0.0f) << "target 0";
  EXPECT_GT(manager->Reward, 0.0f);
}

class WaypointKind : public TaskKinds {
 protected:
  WaypointTask* LoadWaypoints(std::vector<Vec3> points, float range, int mask = 7) {
    return Load<WaypointTask>([&](WaypointTask& t) {
      for (Vec3 p : points) {
        engine::Transform* w = Point(p);
        // Waypoints, flag and arrow become children of the held task before it is loaded, so they
        // belong to what gets copied. Passing true keeps the waypoint at its world position.
        w->SetParent(&t.GetTransform(), true);
        t.Waypoints.push_back(w);
      }
      t.Axis = mask;
      t.WaypointRange = range;
      auto* flag = engine::GameObject::Create("Flag");
      flag->GetTransform().SetParent(&t.GetTransform(), false);
      t.Flag = &flag->GetTransform();
      auto* arrow = engine::GameObject::Create("Arrow");
      arrow->GetTransform().SetParent(&t.GetTransform(), false);
      t.Arrow = &arrow->GetTransform();
    });
  }
  Vec3 FlagAt(WaypointTask* t) const { return t->Flag->Position(); }
};

TEST_F(WaypointKind, WaypointsAdvanceOnePerStepAndTheLastPasses) {
  WaypointTask* t = LoadWaypoints({{0, 0, 10}, {10, 0, 10}}, 1);
  EXPECT_EQ(FlagAt(t), Vec3(0, 0, 10)) << "created with the flag on the first waypoint";
  manager->Activate();
  Step(*t, {0, 0, 0});
  EXPECT_FLOAT_EQ(manager->Reward, 0);
  // Two waypoints share the 100, so reaching the first is worth 50. Being exactly the range away
  // counts as reached.
  Step(*t, {0, 0, 9}, 2);  // exactly the range away
  EXPECT_FLOAT_EQ(manager->Reward, 50);
  EXPECT_EQ(t->CurrentWaypoint(), 1);
  EXPECT_EQ(FlagAt(t), Vec3(10, 0, 10));
  Step(*t, {5, 0, 10});
  // The second leg runs from waypoint to waypoint, 10 m, not from where the puppet stood at z = 9.
  // With 5 m left, (10 - 5) / (10 - 1) of its 50 is earned.
  EXPECT_FLOAT_EQ(manager->Reward, 50 + 50 * 5.0f / 9.0f);
  EXPECT_EQ(passes, 0);
  t->UpdateArrow();
  EXPECT_NEAR(t->Arrow->Position().x, 6.0f, 1e-4f) << "one metre ahead, towards the waypoint";
  EXPECT_NEAR(t->Arrow->Position().z, 10.0f, 1e-4f);
  Step(*t, {10, 0, 10.5f});
  EXPECT_EQ(passes, 1);
  EXPECT_EQ(t->Arrow->LocalPosition(), Vec3(0, -1, 0));
  // A reset brings the first waypoint back.
  manager->Reset();
  EXPECT_EQ(t->CurrentWaypoint(), 0);
  EXPECT_EQ(FlagAt(t), Vec3(0, 0, 10));
}

// Each centre of mass stands on its waypoint and still does not pass. A leg of 1 m with a range of
// 1 has no distance to cover; an empty mask leaves the puppet at the origin, 10 m off; and X+Z
// drops the puppet's height but not the waypoint's, which leaves 3 m against a range of 1.
TEST_F(WaypointKind, LegsThatCanNeverBeReached) {
  struct Case {
    const char* what;
    std::vector<Vec3> points;
    float range;
    int mask;
    Vec3 com;
  } cases[] = {
      {"a leg as long as the range", {{0, 0, 1}}, 1, 7, {0, 0, 1}},
      {"an empty mask", {{0, 0, 10}}, 1, 0, {0, 0, 10}},
      {"a waypoint higher than the range under X+Z", {{0, 3, 10}}, 1, 5, {0, 3, 10}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    passes = 0;
    WaypointTask* t = LoadWaypoints(c.points, c.range, c.mask);
    manager->Activate();
    Step(*t, c.com);
    EXPECT_EQ(passes, 0);
    EXPECT_EQ(t->CurrentWaypoint(), 0);
    EXPECT_LT(manager->Reward, 100.0f);
  }
}

// Reaching is decided by progress and not by being within range. With a leg of 0.5 and a range of
// 2 both differences turn negative: 1 m away gives (0.5 - 1) / (0.5 - 2), a third, and 2 m away
// gives 1, which passes.
TEST_F(WaypointKind, ALegShorterThanTheRangeIsReachedByMovingAway) {
  WaypointTask* t = LoadWaypoints({{0, 0, 0.5f}}, 2);
  manager->Activate();
  Step(*t, {0, 0, 1.5f});
  EXPECT_EQ(passes, 0);
  EXPECT_FLOAT_EQ(manager->Reward, 100 * (1.0f - 0.5f) / (2 - 0.5f));
  Step(*t, {0, 0, 2.5f});
  EXPECT_EQ(passes, 1);
}

TEST_F(WaypointKind, ASecondEnableLeavesOneSubscriptionOfEach) {
  WaypointTask* t = LoadWaypoints({{0, 0, 10}, {0, 0, 20}}, 1);
  t->SetEnabled(false);
  t->SetEnabled(true);
  manager->Activate();
  parts->CenterOfMass = {0, 0, 9};
  // Raising the event instead of calling Step makes scoring depend on a listener being there after
  // the disable and enable; without one the waypoint would stay at 0.
  Clock::OnPostPhysics.Raise(0.02f);
  EXPECT_EQ(t->CurrentWaypoint(), 1) << "scored once: one waypoint per step";
}

}  // namespace
}  // namespace tasks_test
