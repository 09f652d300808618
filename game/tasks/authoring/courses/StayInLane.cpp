#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/Layers.h"
#include "game/tasks/ContactProps.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"

namespace Varnholt::Strideon::Authoring::Courses {

// A lane along +z between two red strips: a foot on a strip fails the puppet, which
// collapses, and its torso on the floor ends the attempt.
Task* StayInLane(engine::Scene* scene, engine::GameObject& root) {
  constexpr float kTarget = 15.0f;
  constexpr float kLane = 5.5f;   // half the lane's width
  constexpr float kStrip = 1.5f;  // each strip's width
  const Course::Area floor{-kLane - kStrip, kLane + kStrip, -3, 24};
  auto* t = root.AddComponent<Resources::Tasks::SingleAxisMovementTask>();
  t->TaskCode = "T02_StayInLane";
  t->TaskFullName = "Walk 15 m down the lane, off the red strips";
  t->Axis = Resources::Tasks::Axis::Z;
  t->TargetCoordinate = kTarget;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  Course::AddCourse(scene, root, *t, floor);
  const float length = floor.z1 - floor.z0;
  const float middle = (floor.z0 + floor.z1) * 0.5f;
  for (float side : {-1.0f, 1.0f}) {
    const float x = side * (kLane + kStrip * 0.5f);
    Course::Paint(scene, root, "StripMark", {x, 0, middle}, {kStrip, length}, Course::kStrip);
    // A trigger volume over the painted strip: it reports feet and hands, never trips them.
    auto* strip = Course::Empty(scene, root, "Strip", {x, 0.5f, middle});
    strip->SetLayer(Layers::Trigger);
    auto* box = strip->AddComponent<engine::BoxCollider>();
    box->SetSize({kStrip, 1.0f, length});
    box->SetIsTrigger(true);
    strip->AddComponent<Resources::Scripts::DisqualificationTrigger>();
  }
  Course::Paint(scene, root, "TargetLine", {0, 0, kTarget}, {2 * kLane, 0.3f}, Course::kFinish);
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
