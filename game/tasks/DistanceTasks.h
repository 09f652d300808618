#pragma once
// The two distance kinds, measured from the masked centre of mass to a point's full
// world position. DistanceFromPointTask: progress d / TargetDistance (0 when the target
// is 0). DistanceToPointTask: progress (d - m) / (TargetDistance - m), m the point's
// distance from the origin where the puppet starts (0 when they are equal).
#include "engine/core/Object.h"
#include "engine/scene/Transform.h"
#include "game/tasks/ScoredTask.h"

namespace Varnholt::Strideon::Resources::Tasks {

class DistanceFromPointTask : public ScoredTask {
 public:
  STRIDEON_COMPONENT_TYPE("DistanceFromPointTask")
  int Axis = 0;
  engine::Ref<engine::Transform> DistanceFrom;
  float TargetDistance = 0.0f;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  float Progress(engine::Vec3 com) override;
};

class DistanceToPointTask : public ScoredTask {
 public:
  STRIDEON_COMPONENT_TYPE("DistanceToPointTask")
  int Axis = 0;
  engine::Ref<engine::Transform> DistanceTo;
  float TargetDistance = 0.0f;

  void Visit(engine::FieldVisitor& v) override;

 protected:
  float Progress(engine::Vec3 com) override;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
