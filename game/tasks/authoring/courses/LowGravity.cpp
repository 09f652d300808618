#include "engine/scene/GameObject.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"

namespace Varnholt::Strideon::Authoring::Courses {

// A walk along +z under the task's own, lower gravity (from the first input on; the next
// task gets the scene's back). Stepping stones hang in the air beside the way.
Task* LowGravity(engine::Scene* scene, engine::GameObject& root) {
  constexpr float kTarget = 12.0f;
  const Course::Area floor{-4, 6, -3, 18};
  auto* t = root.AddComponent<Resources::Tasks::SingleAxisMovementTask>();
  t->TaskCode = "T06_LowGravity";
  t->TaskFullName = "Walk 12 m in low gravity";
  t->Axis = Resources::Tasks::Axis::Z;
  t->TargetCoordinate = kTarget;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  Course::AddGravityModifier(root, {0, Course::kLowGravity, 0});
  Course::AddCourse(scene, root, *t, floor);
  auto* stones = Course::Empty(scene, root, "Floating", {0, 0, 0});
  for (int i = 0; i < 5; ++i) {
    const float z = 1.0f + 3.5f * static_cast<float>(i);
    Course::Block(scene, *stones, "Stone", {-6.5f, 1.5f + 0.6f * (i % 3), z}, {1, 0.4f, 1}, Course::kScenery, 0, false);
  }
  Course::Paint(scene, root, "TargetLine", {1, 0, kTarget}, {10, 0.3f}, Course::kFinish);
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
