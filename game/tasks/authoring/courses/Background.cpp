#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"

namespace Varnholt::Strideon::Authoring::Courses {

// Behind time attack's selection: start equal to target, so it never passes.
Task* Background(engine::Scene* scene, engine::GameObject& root) {
  auto* t = root.AddComponent<Resources::Tasks::SingleAxisMovementTask>();
  t->TaskCode = "T00_Background";
  t->TaskFullName = "Background";
  t->Axis = Resources::Tasks::Axis::Z;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  Course::AddCourse(scene, root, *t, {-10, 10, -10, 30});
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
