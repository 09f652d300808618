#pragma once
// Carry the puppet along one world axis from StartingCoordinate to TargetCoordinate:
// progress (c - s) / (t - s) of the centre of mass's coordinate c (0 when s equals t).
// PercentComplete is the z coordinate over the target, 0..1, whatever the axis (the
// endless levels run along z from 0).
#include "game/tasks/ScoredTask.h"

namespace Varnholt::Strideon::Resources::Tasks {

enum class Axis { X = 0, Y = 1, Z = 2 };

class SingleAxisMovementTask : public ScoredTask {
 public:
  STRIDEON_COMPONENT_TYPE("SingleAxisMovementTask")
  Tasks::Axis Axis = Tasks::Axis::X;
  float StartingCoordinate = 0.0f;
  float TargetCoordinate = 0.0f;

  float PercentComplete() const { return percentComplete_; }

  // A stored axis outside X, Y, Z fails the read.
  void Visit(engine::FieldVisitor& v) override;

 protected:
  // Throws std::out_of_range for an axis outside the enumeration.
  float Progress(engine::Vec3 com) override;

 private:
  float percentComplete_ = 0.0f;
  float currentCoordinate_ = 0.0f;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
