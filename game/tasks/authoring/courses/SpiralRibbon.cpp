#include <cmath>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskAuthoring.h"
#include "game/tasks/authoring/TaskCourses.h"
#include "game/tasks/objects/TaskSpiralGravity.h"

namespace Varnholt::Strideon::Authoring::Courses {

// A ribbon twisting a full turn about the z axis over 33 m, with gravity turning with the
// puppet's progress so that the ribbon is always underfoot; the task asks for its first
// metre and a half (the walk keeps its balance against world up, and gravity has turned
// 16 degrees there).
Task* SpiralRibbon(engine::Scene* scene, engine::GameObject& root) {
  constexpr float kLength = 33.0f, kHalfTurn = 16.5f, kWidth = 6.0f, kAxisHeight = 1.0f;
  auto* t = root.AddComponent<Resources::Tasks::SingleAxisMovementTask>();
  t->TaskCode = "T10_SpiralRibbon";
  t->TaskFullName = "Step onto the twisting ribbon";
  t->Axis = Resources::Tasks::Axis::Z;
  t->StartingCoordinate = 0;
  t->TargetCoordinate = 1.5f;
  t->TotalReward = 100;
  t->TimeDecay = 1;
  // The start's floor with its catch floor, then the kill box round the whole twist, whose
  // floor turns over the axis.
  const Course::Area start{-0.5f * kWidth, 0.5f * kWidth, -3, 0};
  Course::Ground(scene, root, "Floor", start.Centre(-0.5f), start.Size(1));
  Course::AddCatchFloor(scene, root, {-kAxisHeight - 2.5f, kAxisHeight + 2.5f, -3, kLength + 0.5f});
  Course::SetKillBounds(*t, {-8, 8, -4, kLength + 2}, -8, 8);
  auto* gravity = root.AddComponent<Resources::Tasks::TaskSpiralGravity>();
  gravity->GravityStrength = kTaskGravity;
  gravity->GravityRotationLength = kHalfTurn;
  gravity->initialGravity = {0, kTaskGravity, 0};
  // After the start's floor, one slab a metre long per metre, each turned about the axis
  // (1 m above the start) by the angle gravity has there.
  auto* ribbon = Course::Empty(scene, root, "Ribbon", {0, kAxisHeight, 0});
  const int slabs = static_cast<int>(kLength);
  for (int i = 0; i < slabs; ++i) {
    const float z = static_cast<float>(i) + 0.5f;
    const float a = z * engine::math::kPi / kHalfTurn;
    // Down along gravity: (-sin a, -cos a); the slab's top lies kAxisHeight below the axis.
    const engine::Vec3 down{-std::sin(a), -std::cos(a), 0};
    auto* slab = Course::Ground(scene, *ribbon, "Slab", down * (kAxisHeight + 0.2f) + engine::Vec3(0, 0, z),
                                {kWidth, 0.4f, 1.02f});
    slab->GetTransform().SetLocalEulerAngles({0, 0, -a * engine::math::kRad2Deg});
  }
  return t;
}

}  // namespace Varnholt::Strideon::Authoring::Courses
