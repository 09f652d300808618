#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/core/Layers.h"
#include "game/puppet/PlayerRigAuthoring.h"
#include "game/tasks/ContactProps.h"
#include "game/tasks/DistanceTasks.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"

namespace Varnholt::Strideon::Authoring::Courses {

// Reach a flag 12 m from the start. Half way an orange pad lies across the way: the first
// foot on it kicks the whole puppet once, away from the pad's anchor 1.5 m before it, so
// forward.
Task* BumperRun(engine::Scene* scene, engine::GameObject& root) {
  constexpr float kWithin = 1.0f;
  // 12 m away, a little right of straight ahead.
  const engine::Vec3 goal{1.2f, 0, 11.94f};
  auto* t = root.AddComponent<Resources::Tasks::DistanceToPointTask>();
  t->TaskCode = "T03_BumperRun";
  t->TaskFullName = "Reach the flag 12 m ahead (mind the kick)";
  t->Axis = 1 | 4;
  t->DistanceTo = &Course::Flag(scene, root, "Goal", goal)->GetTransform();
  t->TargetDistance = kWithin;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  Course::AddCourse(scene, root, *t, {-6, 7, -3, 17});
  Course::Paint(scene, root, "GoalMark", goal, {2 * kWithin, 2 * kWithin}, Course::kFinish);

  // The pad: its collider lies ahead of its anchor, so every push points forward.
  const engine::Vec3 pad{6.0f, 0.06f, 1.5f};
  const engine::Vec3 offset{0, pad.y * 0.5f, 1.5f + pad.z * 0.5f};
  auto* kicker = Course::Empty(scene, root, "Kicker", {0, 0, 3.5f});
  kicker->SetLayer(Layers::Ground);
  auto* box = kicker->AddComponent<engine::BoxCollider>();
  box->SetSize(pad);
  box->SetCenter(offset);
  box->SetFriction(Gameplay::LocomotionTuning{}.friction);
  kicker->AddComponent<Physics::CollisionMomentumTransfer>()->Magnitude = 25.0f;
  Course::Block(scene, *kicker, "Pad", offset, pad, Course::kBumper, 0, false);
  Course::Paint(scene, *kicker, "Anchor", {0, 0, 0}, {0.4f, 0.4f}, Course::kBumper);
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
