#include <cmath>

#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/Layers.h"
#include "game/tasks/ContactProps.h"
#include "game/tasks/DistanceTasks.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"

namespace Varnholt::Strideon::Authoring::Courses {

namespace {

// A purple band across the way: a trigger volume that sets the puppet's uprighting strength
// when a body part enters it.
void AddSwitch(engine::Scene* scene, engine::GameObject& root, engine::Vec3 at, float width, float magnitude) {
  auto* band = Course::Empty(scene, root, "ForceSwitch", at + engine::Vec3(0, 0.75f, 0));
  band->SetLayer(Layers::Trigger);
  auto* box = band->AddComponent<engine::BoxCollider>();
  box->SetSize({width, 1.5f, 0.6f});
  box->SetIsTrigger(true);
  band->AddComponent<Snippets::AgentAdjustmentForceSwitchOnCollision>()->AdjustmentForceMagnitude = magnitude;
  Course::Paint(scene, root, "ForceSwitchMark", at, {width, 0.6f}, Course::kSwitch);
}

}  // namespace

// Up a gentle ramp to a flag on a raised platform. At the ramp's foot a purple band
// softens the puppet's uprighting, which lets the steps follow the slope (at full strength
// the climb wanders); another on the platform sets it back.
Task* UpTheRamp(engine::Scene* scene, engine::GameObject& root) {
  constexpr float kRise = 0.4f, kRampStart = 4.0f, kRampEnd = 10.0f, kPlatformEnd = 17.0f;
  constexpr float kX0 = -2.0f, kX1 = 7.0f, kThickness = 0.4f;
  constexpr float kWithin = 2.0f;
  // Right of straight ahead: the walk drifts right, the more so on the slope.
  const engine::Vec3 goal{2.5f, 0, 14.5f};
  auto* t = root.AddComponent<Resources::Tasks::DistanceToPointTask>();
  t->TaskCode = "T07_UpTheRamp";
  t->TaskFullName = "Walk up the ramp to the flag";
  t->Axis = 1 | 4;
  // The point lies under the flag: only the horizontal distance counts.
  auto* target = Course::Empty(scene, root, "Goal", goal);
  t->DistanceTo = &target->GetTransform();
  t->TargetDistance = kWithin;
  t->InitialAdjustmentForceMagnitude = 1.0f;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  const Course::Area floor{-5, 10, -3, 20};
  Course::AddCourse(scene, root, *t, floor);

  const float run = kRampEnd - kRampStart;
  const float slope = std::atan2(kRise, run);
  const engine::Vec3 normal{0, std::cos(slope), -std::sin(slope)};
  const engine::Vec3 topCentre{(kX0 + kX1) * 0.5f, kRise * 0.5f, (kRampStart + kRampEnd) * 0.5f};
  auto* ramp = Course::Ground(scene, root, "Ramp", topCentre - normal * (kThickness * 0.5f),
                              {kX1 - kX0, kThickness, std::sqrt(run * run + kRise * kRise)});
  ramp->GetTransform().SetLocalEulerAngles({-slope * engine::math::kRad2Deg, 0, 0});
  Course::Ground(scene, root, "Platform", {(kX0 + kX1) * 0.5f, kRise * 0.5f, (kRampEnd + kPlatformEnd) * 0.5f},
                 {kX1 - kX0, kRise, kPlatformEnd - kRampEnd});
  Course::Flag(scene, *target, "Flag", {0, kRise, 0});
  Course::Paint(scene, root, "GoalMark", goal + engine::Vec3(0, kRise, 0), {2 * kWithin, 2 * kWithin}, Course::kFinish);
  AddSwitch(scene, root, {(kX0 + kX1) * 0.5f, 0, kRampStart - 0.8f}, kX1 - kX0, 0.7f);
  AddSwitch(scene, root, {(kX0 + kX1) * 0.5f, kRise, kRampEnd + 1.0f}, kX1 - kX0, 1.0f);
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
