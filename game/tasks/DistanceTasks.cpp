/*
 * Turns the distance between the masked centre of mass and a reference point into task progress,
 * one kind rewarding distance gained and the other distance closed. ScoredTask calls Progress at
 * each scoring step and multiplies the result by TotalReward. The mask applies to the centre of
 * mass but not to the point, and a missing point reads as the origin.
 */
#include "game/tasks/DistanceTasks.h"

#include "engine/serial/FieldVisitor.h"
#include "game/tasks/AxisMask.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::DistanceFromPointTask, "DistanceFromPointTask");
STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::DistanceToPointTask, "DistanceToPointTask");

namespace Varnholt::Strideon::Resources::Tasks {

namespace {
engine::Vec3 PositionOf(const engine::Ref<engine::Transform>& t) {
  engine::Transform* p = t.Get();
  return p ? p->Position() : engine::Vec3(0.0f);
}
}  // namespace

void DistanceFromPointTask::Visit(engine::FieldVisitor& v) {
  Task::Visit(v);
  v.Field("Axis", Axis);
  v.Field("DistanceFrom", DistanceFrom);
  v.Field("TargetDistance", TargetDistance);
  VisitRewards(v);
}

float DistanceFromPointTask::Progress(engine::Vec3 com) {
  if (TargetDistance == 0.0f) return 0.0f;
  const float d = glm::distance(AxisMask::Apply(Axis, com), PositionOf(DistanceFrom));
  return Clamp(d / TargetDistance);
}

void DistanceToPointTask::Visit(engine::FieldVisitor& v) {
  Task::Visit(v);
  v.Field("Axis", Axis);
  v.Field("DistanceTo", DistanceTo);
  v.Field("TargetDistance", TargetDistance);
  VisitRewards(v);
}

float DistanceToPointTask::Progress(engine::Vec3 com) {
  const engine::Vec3 point = PositionOf(DistanceTo);
  const float m = glm::length(point);
  if (m == TargetDistance) return 0.0f;
  const float d = glm::distance(AxisMask::Apply(Axis, com), point);
  // With the point at (3, 0, 4), m is 5; for a TargetDistance of 1, a distance of 3 gives (3 - 5)
  // / (1 - 5) = 0.5.
  return Clamp((d - m) / (TargetDistance - m));
}

}  // namespace Varnholt::Strideon::Resources::Tasks
