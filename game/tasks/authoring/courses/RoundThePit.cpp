#include <iterator>
#include <string>

#include "engine/scene/GameObject.h"
#include "game/core/Layers.h"
#include "game/tasks/WaypointTask.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"

namespace Varnholt::Strideon::Authoring::Courses {

// Three waypoints round a pit on the left of the way: past its near corner, past its far
// corner, then behind it. The pit's floor disqualifies: a part touching it ends the attempt.
Task* RoundThePit(engine::Scene* scene, engine::GameObject& root) {
  constexpr float kRange = 1.5f;
  constexpr float kDepth = 2.5f, kFloorThickness = 3.0f;
  const Course::Area floor{-8, 8, -3, 19};
  const Course::Area pit{-4.5f, -1.0f, 4, 11};
  const engine::Vec3 points[] = {{0.5f, 0, 4}, {1.5f, 0, 10}, {-2.5f, 0, 14}};
  auto* t = root.AddComponent<Resources::Tasks::WaypointTask>();
  t->TaskCode = "T08_RoundThePit";
  t->TaskFullName = "Reach the three flags round the pit";
  t->Axis = 1 | 4;
  t->WaypointRange = kRange;
  t->TotalReward = 100;
  t->TimeDecay = 1;

  // The floor in four pieces round the hole, deep enough that their sides are the pit's walls.
  auto* ground = Course::Empty(scene, root, "Floor", {0, 0, 0});
  auto piece = [&](Course::Area a) {
    Course::Ground(scene, *ground, "Piece", a.Centre(-kFloorThickness * 0.5f), a.Size(kFloorThickness));
  };
  piece({floor.x0, pit.x0, floor.z0, floor.z1});
  piece({pit.x1, floor.x1, floor.z0, floor.z1});
  piece({pit.x0, pit.x1, floor.z0, pit.z0});
  piece({pit.x0, pit.x1, pit.z1, floor.z1});
  Course::Block(scene, root, "PitFloor", pit.Centre(-kDepth - 0.5f), pit.Size(1), Course::kStrip,
                Layers::Disqualification);
  Course::AddCatchFloor(scene, root, floor);
  // Deep enough that a fall into the pit ends on its floor.
  Course::SetKillBounds(*t, floor, -kDepth - 2.0f, 20.0f);
  Course::AddEdgePosts(scene, root, floor, 4.0f);

  Course::AddWaypoints(scene, root, *t, points, static_cast<int>(std::size(points)), kRange);
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
