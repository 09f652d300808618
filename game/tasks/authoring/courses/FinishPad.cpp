#include "engine/scene/GameObject.h"
#include "game/core/Layers.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"

namespace Varnholt::Strideon::Authoring::Courses {

// A walled corridor along +x to a green pad: any body part on the pad passes, as does
// reaching its far edge. The corridor turns off the puppet's facing: the player turns the
// camera (and so the walk) a quarter turn to the right.
Task* FinishPad(engine::Scene* scene, engine::GameObject& root) {
  constexpr float kPadStart = 10.0f, kPadEnd = 12.0f;
  constexpr float kHalfWidth = 2.5f, kWall = 0.3f, kWallHeight = 1.0f;
  const Course::Area floor{-3, 15, -kHalfWidth, kHalfWidth};
  auto* t = root.AddComponent<Resources::Tasks::SingleAxisMovementTask>();
  t->TaskCode = "T05_FinishPad";
  t->TaskFullName = "Walk down the corridor to the green pad";
  t->Axis = Resources::Tasks::Axis::X;
  t->TargetCoordinate = kPadEnd;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  Course::AddCourse(scene, root, *t, floor, -1.5f, 20.0f, 0.0f);
  auto* walls = Course::Empty(scene, root, "Walls", {0, 0, 0});
  const float length = floor.x1 - floor.x0, middle = (floor.x0 + floor.x1) * 0.5f;
  for (float side : {-1.0f, 1.0f})
    Course::Block(scene, *walls, "Wall", {middle, kWallHeight * 0.5f, side * (kHalfWidth - kWall * 0.5f)},
                  {length, kWallHeight, kWall}, Course::kWall);
  for (float x : {floor.x0 + kWall * 0.5f, floor.x1 - kWall * 0.5f})
    Course::Block(scene, *walls, "EndWall", {x, kWallHeight * 0.5f, 0}, {kWall, kWallHeight, 2 * kHalfWidth - 2 * kWall},
                  Course::kWall);
  constexpr float kPadHeight = 0.04f;
  Course::Block(scene, root, "FinishPad", {(kPadStart + kPadEnd) * 0.5f, kPadHeight * 0.5f, 0},
                {kPadEnd - kPadStart, kPadHeight, 2 * (kHalfWidth - kWall)}, Course::kFinish, Layers::Finish);
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
