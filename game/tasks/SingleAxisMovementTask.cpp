/*
 * Scores movement along one chosen world axis and keeps a second figure, the completed share of a
 * run along z. Progress picks the coordinate, computes the value ScoredTask rewards, and refreshes
 * percentComplete_ as a side effect, so that figure is as old as the last scoring step.
 */
#include "game/tasks/SingleAxisMovementTask.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::SingleAxisMovementTask, "SingleAxisMovementTask");

namespace Varnholt::Strideon::Resources::Tasks {

void SingleAxisMovementTask::Visit(engine::FieldVisitor& v) {
  Task::Visit(v);
  // The axis travels as an int and is range-checked before the cast, so a bad number leaves the
  // member as it was.
  int axis = static_cast<int>(Axis);
  v.Field("Axis", axis);
  if (v.Reading()) {
    if (axis < 0 || axis > 2)
      throw engine::Error(v.Where() + ": Axis " + std::to_string(axis) + " is none of X (0), Y (1), Z (2)");
    Axis = static_cast<Tasks::Axis>(axis);
  }
  v.Field("StartingCoordinate", StartingCoordinate);
  v.Field("TargetCoordinate", TargetCoordinate);
  VisitRewards(v);
}

float SingleAxisMovementTask::Progress(engine::Vec3 com) {
  switch (Axis) {
    case Tasks::Axis::X: currentCoordinate_ = com.x; break;
    case Tasks::Axis::Y: currentCoordinate_ = com.y; break;
    case Tasks::Axis::Z: currentCoordinate_ = com.z; break;
    default: throw std::out_of_range("SingleAxisMovementTask: axis " + std::to_string(static_cast<int>(Axis)));
  }
  const float s = StartingCoordinate, t = TargetCoordinate, c = currentCoordinate_;
  float p = 0.0f;
  if (s != t) {
    // The division also suits a falling run: from 10 to 0, coordinate 4 gives -6 / -10 = 0.6.
    const float r = (c - s) / (t - s);
    p = Clamped ? (r < 0.0f ? 0.0f : std::min(r, 1.0f)) : r;
  }
  if (t == 0.0f)
    percentComplete_ = 0.0f;
  else
    percentComplete_ = std::clamp(com.z / t, 0.0f, 1.0f);
  return p;
}

}  // namespace Varnholt::Strideon::Resources::Tasks
