#include <iterator>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/tasks/WaypointTask.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"

namespace Varnholt::Strideon::Authoring::Courses {

// Three waypoints in a zigzag ahead, each marked on the floor; the flag stands on the one
// to reach next and the arrow ahead of the puppet points at it.
Task* ThreeFlags(engine::Scene* scene, engine::GameObject& root) {
  constexpr float kRange = 1.5f;
  const engine::Vec3 points[] = {{0.5f, 0, 5}, {3, 0, 10}, {1, 0, 15}};
  auto* t = root.AddComponent<Resources::Tasks::WaypointTask>();
  t->TaskCode = "T04_ThreeFlags";
  t->TaskFullName = "Reach the three flags in turn";
  t->Axis = 1 | 4;
  t->WaypointRange = kRange;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  Course::AddCourse(scene, root, *t, {-6, 8, -3, 19});
  Course::AddWaypoints(scene, root, *t, points, static_cast<int>(std::size(points)), kRange);
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
