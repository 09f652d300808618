// The level objects' rules, each driven step by step (no physics world where none is needed).
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/PhysicsHost.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"
#include "engine/physics/Physics.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "game/modes/GameScreenManager.h"
#include "game/tasks/objects/ArtificialFriction.h"
#include "game/tasks/objects/AutoFollowPath.h"
#include "game/tasks/objects/AutoMovers.h"
#include "game/tasks/objects/AutoSmoothDisappear.h"
#include "game/tasks/objects/AutoSwing.h"
#include "game/tasks/objects/Fan.h"
#include "game/tasks/objects/ReflectionProbeUpdater.h"
#include "game/tasks/objects/TaskSpiralGravity.h"
#include "game/tasks/objects/TaskTransformReset.h"
#include "game/tasks/generator/PieceTemplates.h"
#include "game/tasks/generator/TaskPiece.h"
#include "tests/game/tasks/TaskFlowFixture.h"

namespace tasks_test {
namespace {

using engine::Vec3;
using Varnholt::Strideon::Resources::Props::AutoSwing;
using Varnholt::Strideon::Resources::Tasks::TaskSpiralGravity;
using Varnholt::Strideon::Resources::Tasks::TaskTransformReset;
using Varnholt::Strideon::Snippets::ArtificialFriction;
using Varnholt::Strideon::Snippets::AutoFollowPath;
using Varnholt::Strideon::Snippets::AutoMove;
using Varnholt::Strideon::Snippets::AutoRotate;
using Varnholt::Strideon::Snippets::AutoSmoothDisappear;
using Varnholt::Strideon::Snippets::ReflectionProbeUpdater;
using Varnholt::Strideon::Snippets::Space;

// The tolerance is absolute and applies to each axis alone. Failures do not stop the test, so the
// remaining rows of a table still run; `what` names the row.
void ExpectNear(Vec3 got, Vec3 want, float tol, const std::string& what) {
  EXPECT_NEAR(got.x, want.x, tol) << what;
  EXPECT_NEAR(got.y, want.y, tol) << what;
  EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Warnings written while alive.
struct WarningLog {
  WarningLog() {
    // The sink holds this object's address, so the log has to stay where it was built: a copy
    // would receive nothing and would remove the same token a second time.
    token = engine::Log::AddSink([this](const engine::LogLine& l) {
      if (l.level == engine::LogLevel::Warning) warnings.push_back(l.text);
      if (l.level == engine::LogLevel::Info) infos.push_back(l.text);
    });
  }
  // From here on no log line may reach the vectors, which are destroyed right after.
  ~WarningLog() { engine::Log::RemoveSink(token); }
  int token = 0;
  std::vector<std::string> warnings, infos;
};

class LevelObjects : public TaskFlowFixture {};

// ---- Path follower ----

TEST_F(LevelObjects, FollowerPlacesItsObjectByTheTaskTime) {
  struct Case {
    const char* name;
    std::vector<Vec3> points;
    float duration;
    bool loop;
    std::vector<float> times;  // steps in order; the last one's place is checked
    Vec3 want;
  };
  // Ten metres in ten seconds, so x equals the path time in the rows that use this line with that
  // duration.
  const std::vector<Vec3> line = {{0, 0, 0}, {10, 0, 0}};
  // With a loop, 12.5 s wraps to 2.5 s, but exactly 10 s stays on the last point instead of
  // wrapping to the first. Without a loop, reaching the end stops the follower where it was last
  // placed, at 9.99, and later times of 0 and 3 do not wake it. Legs share the duration equally
  // whatever their length: 1 m and 10 m take a second each.
  const Case cases[] = {
      {"a quarter of the way", line, 10, true, {2.5f}, {2.5f, 0, 0}},
      {"wrapped past the end", line, 10, true, {2.5f, 9.9f, 12.5f}, {2.5f, 0, 0}},
      {"exactly the duration is the last point", line, 10, true, {10}, {10, 0, 0}},
      {"no loop just before the end", line, 10, false, {9.99f}, {9.99f, 0, 0}},
      {"no loop stops for good", line, 10, false, {9.99f, 10, 20, 0, 3}, {9.99f, 0, 0}},
      {"middle point at half the time", {{0, 0, 0}, {1, 0, 0}, {11, 0, 0}}, 2, true, {1}, {1, 0, 0}},
      {"duration 0 with loop stays on the first point", line, 0, true, {5, 7}, {0, 0, 0}},
      {"duration 0 without loop stays on the first point", line, 0, false, {5}, {0, 0, 0}},
      {"one point held with loop", {{3, 1, 2}}, 4, true, {1, 9}, {3, 1, 2}},
      {"one point without loop never moves", {{3, 1, 2}}, 4, false, {1, 9}, {-7, -7, -7}},
      {"no points never moves", {}, 4, true, {1, 9}, {-7, -7, -7}},
  };
  for (const Case& c : cases) {
    auto* go = engine::GameObject::Create(c.name);
    // A place that is on none of the paths, so a follower that never moved can be told from one
    // put on its first point.
    go->GetTransform().SetPosition({-7, -7, -7});
    auto* f = go->AddComponent<AutoFollowPath>();
    f->Points = c.points;
    f->Duration = c.duration;
    f->Loop = c.loop;
    for (float t : c.times) f->StepAt(t);
    const Vec3 p = go->GetTransform().Position();
    ExpectNear(p, c.want, 1e-4f, c.name);
    // A duration of 0 or a path with a single point would easily lead to a division by zero. The
    // place could still look right while these values were not numbers.
    EXPECT_TRUE(std::isfinite(f->PathPosition()) && std::isfinite(f->TargetPosition().x)) << c.name;
  }
}

TEST_F(LevelObjects, FollowerInSelfSpaceTakesTheParentsTurnAndScale) {
  auto* parent = engine::GameObject::Create("Parent");
  parent->GetTransform().SetPosition({0, 1, 0});
  parent->GetTransform().SetEulerAngles({0, 90, 0});
  parent->GetTransform().SetLocalScale(Vec3(2));
  auto* go = engine::GameObject::Create("Lift");
  go->GetTransform().SetParent(&parent->GetTransform(), false);
  auto* f = go->AddComponent<AutoFollowPath>();
  f->Space = Space::Self;
  f->Points = {{0, 0, 0}, {1, 0, 0}};
  f->Duration = 1;
  f->StepAt(1);  // the last point, turned a quarter about y (+x to -z) and doubled
  // Scale first, then turn, then shift: (1, 0, 0) becomes (2, 0, 0), then (0, 0, -2), and the
  // parent's height of 1 is added.
  ExpectNear(go->GetTransform().Position(), {0, 1, -2}, 1e-5f, "self");
  f->Space = Space::World;
  // The same point is now taken as it stands: the parent's height, turn and scale no longer play a
  // part.
  f->StepAt(1);
  ExpectNear(go->GetTransform().Position(), {1, 0, 0}, 1e-5f, "world");
}

TEST_F(LevelObjects, FollowerMovesItsBodyForwardAndJumpsBackOnAReset) {
  auto* go = engine::GameObject::Create("Lift");
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetIsKinematic(true);
  auto* f = go->AddComponent<AutoFollowPath>();
  f->Rigidbody = body;
  f->Points = {{0, 0, 0}, {10, 0, 0}};
  f->Duration = 10;
  f->StepAt(2.5f);
  // A kinematic move: the body is still where it was until the physics step.
  EXPECT_EQ(go->GetTransform().Position(), Vec3(0, 0, 0));
  engine::PhysicsHost::Simulate(0.02f);
  ExpectNear(go->GetTransform().Position(), {2.5f, 0, 0}, 1e-5f, "moved");
  // Time running backwards is treated as a reset. An ordinary kinematic move would cover the 2.5 m
  // within one step of 0.02 s, giving the body 125 m/s and throwing whatever rides on it, so the
  // place is set directly.
  f->StepAt(0);  // the timer reset mid-path
  ExpectNear(go->GetTransform().Position(), {0, 0, 0}, 1e-6f, "a jump back at once");
}

TEST_F(LevelObjects, FollowerReadsTheManagersTaskTime) {
  auto* go = engine::GameObject::Create("Lift");
  auto* f = go->AddComponent<AutoFollowPath>();
  f->Points = {{0, 0, 0}, {0, 4, 0}};
  f->Duration = 4;
  manager->Time = 1;
  // Raises only the event before the physics step, with no simulation. The place comes from the
  // manager's time, not from the step length passed here: one of four seconds is a quarter of 4 m.
  Clock::OnPrePhysics.Raise(0.02f);
  ExpectNear(go->GetTransform().Position(), {0, 1, 0}, 1e-6f, "from Time");
}

// ---- Movers and rotators ----

TEST_F(LevelObjects, MoverAndRotatorReadTheirAxisInTheirSpace) {
  struct Case {
    const char* name;
    bool rotate;
    Space space;
    Vec3 axis;
    Vec3 startEuler;
    Vec3 wantPosition, wantForward;
  };
  // Axes are in metres or degrees per second. Forward is +z, and a yaw of 90 degrees turns it to
  // +x. Pitching that by 30 degrees about the object's own x gives (cos 30, -sin 30, 0), the 0.866
  // and -0.5 below.
  const Case cases[] = {
      {"move world", false, Space::World, {0, 0, 1}, {0, 90, 0}, {0, 0, 1}, {1, 0, 0}},
      {"move self along its own z (world +x)", false, Space::Self, {0, 0, 1}, {0, 90, 0}, {1, 0, 0}, {1, 0, 0}},
      {"yaw world", true, Space::World, {0, 90, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      {"yaw self", true, Space::Self, {0, 90, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0, 0}},
      // Yawed a quarter, then pitched 30 degrees: about its own x the nose dips toward +x;
      // about the world x the nose (along +x) stays put.
      {"pitch self", true, Space::Self, {30, 0, 0}, {0, 90, 0}, {0, 0, 0}, {0.8660254f, -0.5f, 0}},
      {"pitch world", true, Space::World, {30, 0, 0}, {0, 90, 0}, {0, 0, 0}, {1, 0, 0}},
  };
  for (const Case& c : cases) {
    // Each row runs both ways because the paths differ: without a body the transform is written,
    // with one the physics step carries out the move. Both must end in the same pose.
    for (bool withBody : {false, true}) {
      const std::string what = std::string(c.name) + (withBody ? " with a body" : "");
      auto* go = engine::GameObject::Create(c.name);
      go->GetTransform().SetEulerAngles(c.startEuler);
      engine::Rigidbody* body = nullptr;
      if (withBody) {
        body = go->AddComponent<engine::Rigidbody>();
        body->SetIsKinematic(true);
        // Without this the result would depend on more than the mover or rotator under test.
        body->SetUseGravity(false);
      }
      // Fifty steps of 0.02 s make one second, so the distance or angle reached equals the axis
      // itself.
      const int steps = 50;
      for (int i = 0; i < steps; ++i) {
        if (c.rotate) {
          // Added in the first step and found again in the later ones; adding it each time would
          // stack fifty rotators on one object.
          auto* r = go->GetComponent<AutoRotate>() ? go->GetComponent<AutoRotate>() : go->AddComponent<AutoRotate>();
          r->Axis = c.axis;
          r->Space = c.space;
          r->Rigidbody = body;
        } else {
          auto* m = go->GetComponent<AutoMove>() ? go->GetComponent<AutoMove>() : go->AddComponent<AutoMove>();
          m->Axis = c.axis;
          m->Space = c.space;
          m->Rigidbody = body;
        }
        Clock::SimulatePhysics(0.02f);
      }
      ExpectNear(go->GetTransform().Position(), c.wantPosition, 1e-4f, what);
      ExpectNear(go->GetTransform().Forward(), c.wantForward, 1e-4f, what);
      // Removed before the next row, so that each one runs alone in the world.
      engine::DestroyImmediate(go);
    }
  }
}

TEST_F(LevelObjects, MoversStandStillWhileNoStepRuns) {
  auto* go = engine::GameObject::Create("Drift");
  go->AddComponent<AutoMove>()->Axis = {0, 0, 3};
  go->AddComponent<AutoRotate>()->Axis = {0, 45, 0};
  Frames(30);  // frames without a clock: no physics steps
  // Compared exactly: nothing may have written to the pose, not even a tiny amount. Movement
  // belongs to physics steps, so a stopped clock stops it.
  EXPECT_EQ(go->GetTransform().Position(), Vec3(0));
  EXPECT_EQ(go->GetTransform().Rotation(), engine::math::kIdentity);
}

// ---- Rotating-platform carry: the measurement ----

TEST_F(LevelObjects, CarryMeasuresThePlatformsTurnPerStep) {
  struct Case {
    const char* name;
    float degreesPerStep;
    int steps;
    Vec3 want;
  };
  // The reading is in degrees per step, not per second: the step length of 0.02 s is not divided
  // out. The first step has no earlier pose to compare with and reads zero. A turn of -2 degrees
  // is wrapped into the range from 0 to 360 and reads 358.
  const Case cases[] = {
      {"first step reads nothing", 2, 1, {0, 0, 0}},
      {"two degrees a step", 2, 2, {0, 2, 0}},
      {"backwards reads near a full turn", -2, 3, {0, 358, 0}},
  };
  for (const Case& c : cases) {
    auto* go = engine::GameObject::Create(c.name);
    auto* f = go->AddComponent<ArtificialFriction>();
    f->EstimateAngularVelocity = true;
    for (int i = 0; i < c.steps; ++i) {
      // The pose is set before the measurement, as the physics step would leave it. With three
      // steps of -2 the yaws are 0, -2 and -4, and the last difference counts.
      go->GetTransform().SetEulerAngles({0, c.degreesPerStep * static_cast<float>(i), 0});
      f->PostPhysicsStep(0.02f);
    }
    ExpectNear(f->AngularVelocity, c.want, 1e-3f, c.name);
  }
}

TEST_F(LevelObjects, CarrySurfaceMovesAlongTheChordOfOneStepsTurn) {
  auto* go = engine::GameObject::Create("Turntable");
  auto* f = go->AddComponent<ArtificialFriction>();
  // 2 and 358 are a step of two degrees one way and the same step the other way, in the wrapped
  // form in which the measurement reports them.
  for (float yaw : {2.0f, 358.0f}) {
    f->AngularVelocity = {0, yaw, 0};
    const Vec3 s = f->SurfaceDisplacement({5, 0, 0});
    // The chord for a turn by an angle is twice the radius times the sine of half the angle: 2 * 5
    // * sin 1 degree is about 0.1745 m. For 358 degrees the half angle is 179, whose sine is the
    // same, so both directions give one length.
    EXPECT_NEAR(glm::length(s), 2 * 5 * std::sin(glm::radians(1.0f)), 1e-4f);
    EXPECT_NEAR(s.y, 0, 1e-6f);
    // Turning +y carries +x toward -z; turning back carries it toward +z.
    EXPECT_LT(yaw < 180 ? s.z : -s.z, -0.17f) << yaw;
    // The displacement belongs to a single step, so dividing by 0.02 s turns it into a surface
    // speed.
    EXPECT_NEAR(glm::length(s) / 0.02f, 8.73f, 0.01f);
  }
}

// ---- Swing ----

TEST_F(LevelObjects, SwingFollowsTheSineOfTheTaskTime) {
  struct Case {
    const char* name;
    float time, frequency, phase;
    Vec3 want;
  };
  const Vec3 amplitude{0, 0, 40}, offset{0, 10, 0};
  // The angle is the offset plus the amplitude times sin(frequency * time + phase * pi). The
  // frequency is in radians per second, so a full period at 1 lasts 2 pi seconds, and a phase of
  // 0.5 is a quarter period. In the last row 2 * 3 pi / 4 is 3 pi / 2, where the sine is -1, hence
  // -40.
  const Case cases[] = {
      {"time 0, no phase: the offset", 0, 1, 0, {0, 10, 0}},
      {"time 0, half a phase: offset plus amplitude", 0, 1, 0.5f, {0, 10, 40}},
      {"a quarter period", 3.1415927f / 2, 1, 0, {0, 10, 40}},
      {"a full period at frequency 1", 6.2831853f, 1, 0, {0, 10, 0}},
      {"three quarters at frequency 2", 3 * 3.1415927f / 4, 2, 0, {0, 10, -40}},
  };
  for (const Case& c : cases) {
    auto* go = engine::GameObject::Create(c.name);
    auto* s = go->AddComponent<AutoSwing>();
    s->AxisAmplitude = amplitude;
    s->AxisOffset = offset;
    s->Frequency = c.frequency;
    s->PhaseOffset = c.phase;
    // The time is set on the manager and the update event raised, so the row checks both the
    // formula in AnglesAt and the rotation the component writes from the manager's time.
    manager->Time = c.time;
    Clock::OnUpdate.Raise();
    ExpectNear(s->AnglesAt(c.time), c.want, 1e-3f, c.name);
    const engine::Quat want = engine::math::FromEuler(c.want);
    // The absolute value accepts a quaternion and its negative, which are the same rotation. The
    // limit allows an error of about half a degree.
    EXPECT_GT(std::abs(glm::dot(go->GetTransform().Rotation(), want)), 0.99999f) << c.name;
    engine::DestroyImmediate(go);
  }
}

TEST_F(LevelObjects, SwingInSelfSpaceTurnsWithItsParentAndInWorldSpaceIgnoresIt) {
  auto* parent = engine::GameObject::Create("Arm");
  parent->GetTransform().SetEulerAngles({0, 90, 0});
  auto* go = engine::GameObject::Create("Hammer");
  go->GetTransform().SetParent(&parent->GetTransform(), false);
  auto* s = go->AddComponent<AutoSwing>();
  s->AxisOffset = {0, 0, 30};
  s->Space = Space::Self;
  Clock::OnUpdate.Raise();
  // In self space the swing is written as the local rotation, so the arm's quarter turn comes on
  // top of it in the world.
  EXPECT_GT(std::abs(glm::dot(go->GetTransform().LocalRotation(), engine::math::FromEuler({0, 0, 30}))), 0.99999f);
  s->Space = Space::World;
  Clock::OnUpdate.Raise();
  // In world space the world rotation itself is the swing, whatever the arm's own turn.
  EXPECT_GT(std::abs(glm::dot(go->GetTransform().Rotation(), engine::math::FromEuler({0, 0, 30}))), 0.99999f);
}

// ---- Spiral gravity ----

TEST_F(LevelObjects, SpiralGravityTurnsWithTheCentreOfMassAlongZ) {
  // The component reads the centre of mass of the manager's agent. The test writes that value
  // directly and needs no simulated puppet.
  PuppetBodyParts* parts = AddAgent();
  auto* go = engine::GameObject::Create("Spiral");
  go->AddComponent<TaskSpiralGravity>();
  struct Case {
    float z;
    Vec3 want;
  };
  // Gravity keeps its strength of 15 and makes one full turn about z every 33 m: a quarter of
  // that, 8.25 m, points it to -x, and half points it up. Negative z turns it the other way.
  for (Case c : {Case{0, {0, -15, 0}}, Case{8.25f, {-15, 0, 0}}, Case{-8.25f, {15, 0, 0}}, Case{16.5f, {0, 15, 0}},
                 Case{33, {0, -15, 0}}}) {
    // x and y are deliberately not zero; they must have no influence on the direction.
    parts->CenterOfMass = {3, 1, c.z};
    Clock::OnPrePhysics.Raise(0.02f);
    ExpectNear(engine::Physics::Gravity(), c.want, 1e-5f, "z " + std::to_string(c.z));
  }
  // Set to a value the component does not use, so the one expected after disabling must have been
  // written by the disabling itself.
  engine::Physics::SetGravity({0, -10, 0});
  go->GetComponent<TaskSpiralGravity>()->initialGravity = {0, -15, 0};
  go->SetActive(false);
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -15, 0)) << "disabling sets its own value, not the scene's";
  Clock::OnPrePhysics.Raise(0.02f);
  EXPECT_EQ(engine::Physics::Gravity(), Vec3(0, -15, 0)) << "and no longer turns it";
}

// ---- Timed disappearance ----

TEST_F(LevelObjects, DisappearWaitsThenShrinksAndIsDestroyed) {
  auto* go = engine::GameObject::Create("Gate");
  go->SetActive(false);  // its settings come before it is enabled, as from a template
  // An uneven scale, so that shrinking by a common factor can be told from taking the same amount
  // off each axis.
  go->GetTransform().SetLocalScale({2, 1, 1});
  auto* d = go->AddComponent<AutoSmoothDisappear>();
  d->Lifetime = 2;
  d->FadeDuration = 1;
  go->SetActive(true);
  // The object is destroyed during the test, so its pointer may not be used afterwards. The
  // reference is what can still be asked.
  engine::Ref<engine::GameObject> ref(go);
  // At 60 frames a second this is 1.98 s, just inside the lifetime of 2 s.
  Frames(119);
  EXPECT_EQ(go->GetTransform().LocalScale(), Vec3(2, 1, 1)) << "full size for the lifetime";
  // 150 frames in all, 2.5 s: half of the one-second fade, so half the size. The tolerance covers
  // a few frames either way.
  Frames(31);
  // Must stop the test on failure, because the scale is read through the raw pointer next.
  ASSERT_TRUE(ref.Get());
  const Vec3 half = go->GetTransform().LocalScale();
  EXPECT_NEAR(half.x, 1.0f, 0.06f);
  EXPECT_NEAR(half.y, 0.5f, 0.03f);
  EXPECT_FLOAT_EQ(half.x, 2 * half.y) << "every axis shrinks together";
  Frames(28);
  EXPECT_TRUE(ref.Get()) << "still there just before 3 s";
  // Frames 179 to 182 take the time from 2.97 s to 3.03 s, across the end of the fade.
  Frames(4);
  EXPECT_FALSE(ref.Get()) << "gone about 3 s after enabling";
}

TEST_F(LevelObjects, DisappearWithoutAFadeGoesWhenTheWaitEnds) {
  auto* go = engine::GameObject::Create("Gate");
  go->SetActive(false);
  auto* d = go->AddComponent<AutoSmoothDisappear>();
  d->Lifetime = 0.5f;
  go->SetActive(true);
  engine::Ref<engine::GameObject> ref(go);
  // 29 frames are 0.48 s, just short of the lifetime; the three more below pass 0.5 s.
  // FadeDuration keeps its default, so the scale never changes on the way.
  Frames(29);
  EXPECT_EQ(go->GetTransform().LocalScale(), Vec3(1));
  Frames(3);
  EXPECT_FALSE(ref.Get());
}

TEST_F(LevelObjects, DisappearInRealTimeWaitsThroughAStoppedTimeScale) {
  auto* go = engine::GameObject::Create("Gate");
  go->SetActive(false);
  auto* d = go->AddComponent<AutoSmoothDisappear>();
  d->Lifetime = 0.5f;
  d->Realtime = true;
  d->FadeDuration = 1;
  go->SetActive(true);
  engine::Ref<engine::GameObject> ref(go);
  // Stops scaled time while real time goes on. Realtime governs only the wait; the fade still runs
  // on scaled time.
  engine::Time::SetTimeScale(0);
  // A full second, twice the lifetime: the wait has ended, yet the object is still at full size.
  Frames(60);
  ASSERT_TRUE(ref.Get());
  EXPECT_EQ(go->GetTransform().LocalScale(), Vec3(1)) << "the wait is over, the fade waits for time";
  engine::Time::SetTimeScale(1);
  // About 1.17 s, enough for the whole one-second fade now that scaled time runs again.
  Frames(70);
  EXPECT_FALSE(ref.Get());
}

// ---- Prop pose reset ----

TEST_F(LevelObjects, PoseResetRestoresTheStartingLocalPoseOnlyAfterStart) {
  auto* parent = engine::GameObject::Create("Shelf");
  auto* go = engine::GameObject::Create("Crate");
  go->GetTransform().SetParent(&parent->GetTransform(), false);
  go->GetTransform().SetLocalPosition({1, 2, 3});
  auto* r = go->AddComponent<TaskTransformReset>();
  go->GetTransform().SetLocalPosition({9, 9, 9});
  TaskManager::OnReset.Raise();
  EXPECT_EQ(go->GetTransform().LocalPosition(), Vec3(9, 9, 9)) << "a reset before Start does nothing";
  // Put back before the first frame because Start captures whatever pose it finds then, not the
  // one at the time the component was added.
  go->GetTransform().SetLocalPosition({1, 2, 3});
  Frames(1);  // Start captures
  ASSERT_TRUE(r->Started());
  go->GetTransform().SetLocalPosition({4, 0, 0});
  go->GetTransform().SetLocalEulerAngles({0, 50, 0});
  // The parent moves as well, so restoring the local pose and restoring the world position would
  // give different results.
  parent->GetTransform().SetPosition({0, 5, 0});
  TaskManager::OnReset.Raise();
  EXPECT_EQ(go->GetTransform().LocalPosition(), Vec3(1, 2, 3));
  EXPECT_EQ(go->GetTransform().Position(), Vec3(1, 7, 3)) << "relative to the moved parent";
  // A w of 1 means no rotation; the 50 degrees set above would leave about 0.91.
  EXPECT_GT(std::abs(go->GetTransform().LocalRotation().w), 0.99999f);
}

// ---- Fan ----

TEST_F(LevelObjects, FanPieceBlowsItsWindAlongTheFanWhileShown) {
  using Varnholt::Strideon::Gameplay::Managers::GameScreenManager;
  using Varnholt::Strideon::Resources::Tasks::PieceTemplates;
  auto* piece = engine::Templates::Instantiate(PieceTemplates::Get("Fan")->GetGameObject());
  // The fan sits somewhere below the piece's root, so it is searched for through the children.
  auto* fan = piece->GetComponentInChildren<Varnholt::Strideon::Resources::Props::Fan>();
  ASSERT_NE(fan, nullptr);
  engine::ParticleSystem* wind = fan->Particles.Get();
  ASSERT_NE(wind, nullptr) << "the wind is a particle system";
  const Vec3 forward = fan->GetTransform().Forward();
  EXPECT_FALSE(wind->GetGameObject().ActiveSelf()) << "calm before the run";
  struct Step {
    const char* what;
    std::function<void()> act;
    bool blowing;
  };
  // These run in order on one fan and each relies on the state left by the one before: pausing and
  // playing again matter only during a run, and the reset then ends it.
  const std::vector<Step> steps = {
      {"the run starts", [&] { manager->Activate(); }, true},
      {"the desktop pauses", [] { GameScreenManager::OnPlayStateChanged.Raise(false); }, false},
      {"it plays again", [] { GameScreenManager::OnPlayStateChanged.Raise(true); }, true},
      {"a reset", [] { TaskManager::OnReset.Raise(); }, false},
  };
  for (const Step& step : steps) {
    step.act();
    // Half a second, long enough for particles to be emitted before they are counted and averaged.
    Frames(30);
    EXPECT_EQ(wind->GetGameObject().ActiveInHierarchy(), step.blowing) << step.what;
    if (!step.blowing) continue;
    // Also keeps the division below from ever meeting a count of zero.
    ASSERT_GT(wind->ParticleCount(), 10) << step.what;
    Vec3 mean(0);
    for (const Vec3& v : wind->Velocities()) mean += v;
    mean /= float(wind->ParticleCount());
    // Single particles may scatter, so their average direction is compared; 0.95 allows it to be
    // about 18 degrees off the fan's forward.
    EXPECT_GT(glm::dot(glm::normalize(mean), forward), 0.95f) << step.what << ": blown along the fan";
  }
}

// ---- Reflection probe updater ----

TEST_F(LevelObjects, ProbeRendersOnlyPastTheThreshold) {
  auto* go = engine::GameObject::Create("Ball");
  auto* probe = go->AddComponent<engine::ReflectionProbe>();
  go->AddComponent<ReflectionProbeUpdater>();
  struct Case {
    Vec3 at;
    // The running total of render requests, not the number made in this row.
    uint64_t renders;
  };
  // From the origin: exactly sqrt(0.5) renders nothing, a hair beyond renders; then the
  // distance counts from the last render, not the last frame.
  for (Case c : {Case{{0.5f, 0.5f, 0}, 0}, Case{{0.5f, 0.5f, 0.01f}, 1}, Case{{0.9f, 0.9f, 0.01f}, 1},
                 Case{{1.0f, 0.9f, 0.01f}, 1}, Case{{1.1f, 0.95f, 0.01f}, 2}}) {
    // After the render at (0.5, 0.5, 0.01) the next rows are 0.57 and 0.64 away and stay below the
    // threshold of about 0.707; the last is 0.75 away and renders. Measured from frame to frame,
    // that last move is only about 0.11 and would not.
    go->GetTransform().SetPosition(c.at);
    Clock::OnUpdate.Raise();
    EXPECT_EQ(probe->RenderRequests(), c.renders) << c.at.x << " " << c.at.y;
  }
  EXPECT_EQ(probe->RequestedPosition(), Vec3(1.1f, 0.95f, 0.01f));
}

TEST_F(LevelObjects, ProbeUpdaterWithoutAProbeWarnsOnce) {
  // Built before the component is added, so a warning given at any point of its life is counted.
  WarningLog log;
  auto* go = engine::GameObject::Create("Ball");
  go->AddComponent<ReflectionProbeUpdater>();
  // Far past the render threshold, so both updates have a reason to want the probe, and still only
  // one warning may follow.
  go->GetTransform().SetPosition({3, 0, 0});
  Clock::OnUpdate.Raise();
  Clock::OnUpdate.Raise();
  EXPECT_EQ(log.warnings.size(), 1u);
}

TEST_F(LevelObjects, ProbeServingARendererIsTheNearestWhoseBoxHoldsIt) {
  auto* a = engine::GameObject::Create("A");
  auto* pa = a->AddComponent<engine::ReflectionProbe>();
  pa->Size = Vec3(10);
  auto* b = engine::GameObject::Create("B");
  b->GetTransform().SetPosition({4, 0, 0});
  auto* pb = b->AddComponent<engine::ReflectionProbe>();
  pb->Size = Vec3(2);
  // Size is the full edge length: A covers x from -5 to 5 and B from 3 to 5. This point is in both
  // boxes, 3.5 m from A's centre and 0.5 m from B's, so B serves it.
  EXPECT_EQ(engine::ReflectionProbe::ProbeFor({3.5f, 0, 0}), pb);
  EXPECT_EQ(engine::ReflectionProbe::ProbeFor({2, 0, 0}), pa) << "outside B's box though nearer B";
  // No box holds this point, and the answer is null rather than the nearest probe.
  EXPECT_EQ(engine::ReflectionProbe::ProbeFor({20, 0, 0}), nullptr);
  // A probe on an inactive object no longer counts, so the point B served falls back to A, whose
  // box holds it too.
  b->SetActive(false);
  EXPECT_EQ(engine::ReflectionProbe::ProbeFor({3.5f, 0, 0}), pa);
}

}  // namespace
}  // namespace tasks_test
