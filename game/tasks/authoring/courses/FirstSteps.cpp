/*
 * Builds the first walking task: a start point, a floor and a painted ring at the distance that
 * passes. The task and the ring share one constant, so the marks stay true if the distance
 * changes.
 */
#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "game/tasks/DistanceTasks.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"

namespace Varnholt::Strideon::Authoring::Courses {

// Any direction counts: a ring of marks 5 m out shows how far.
Task* FirstSteps(engine::Scene* scene, engine::GameObject& root) {
  constexpr float kDistance = 5.0f;
  auto* t = root.AddComponent<Resources::Tasks::DistanceFromPointTask>();
  t->TaskCode = "T01_FirstSteps";
  t->TaskFullName = "Walk 5 m away from the start";
  t->Axis = 1 | 4;
  t->DistanceFrom = &Course::Empty(scene, root, "Start", {0, 0, 0})->GetTransform();
  t->TargetDistance = kDistance;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  Course::AddCourse(scene, root, *t, {-9, 9, -9, 9});
  Course::Paint(scene, root, "StartMark", {0, 0, 0}, {0.8f, 0.8f});
  auto* ring = Course::Empty(scene, root, "Ring", {0, 0, 0});
  constexpr int kMarks = 24;
  for (int i = 0; i < kMarks; ++i) {
    // Angles run from +z toward +x in steps of 15 degrees: mark 0 lies at (0, 0, 5) and mark 6, at
    // 90 degrees, at (5, 0, 0).
    const float a = 2.0f * engine::math::kPi * static_cast<float>(i) / kMarks;
    auto* mark = Course::Paint(scene, *ring, "Mark", {kDistance * std::sin(a), 0, kDistance * std::cos(a)}, {0.25f, 0.6f});
    // Turning each mark by its own angle keeps its 0.6 m side pointing outward from the start.
    mark->GetTransform().SetLocalEulerAngles({0, a * engine::math::kRad2Deg, 0});
  }
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
