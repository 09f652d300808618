#pragma once
// Carries its object along a polyline of Points, as a pure function of the task time: the
// whole line (first to last point) in Duration seconds, every segment an equal share; with
// Loop it starts again at the first point by a jump. Acts before each physics step. With a
// Rigidbody it moves the body by kinematic moves (what rests on it is carried) while the
// path position grows, and places it by a jump when it went back (a wrap or a reset);
// without one it places the transform. It never rotates its object.
//
// Space Self: Points are in the parent's space (its full transform, scale included), or the
// world's without a parent. A non-looping follower that reached its last point stops for
// good. No points, no task manager, or Duration 0: nothing moves and nothing becomes NaN.
#include <vector>

#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/tasks/objects/Space.h"

namespace engine {
class Rigidbody;
}

namespace Varnholt::Strideon::Snippets {

class AutoFollowPath : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("AutoFollowPath")
  Snippets::Space Space = Snippets::Space::World;
  engine::Ref<engine::Rigidbody> Rigidbody;
  std::vector<engine::Vec3> Points;
  float Duration = 1.0f;
  bool Loop = true;

  // One step at task time `t` (the handler reads the manager's Time).
  void StepAt(float t);
  void PrePhysicsStep(float dt);

  engine::Vec3 TargetPosition() const { return targetPosition_; }
  float PathPosition() const { return pathPosition_; }
  int SegmentIndex() const { return segmentIndex_; }

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Vec3 segmentStart_{0.0f};
  engine::Vec3 segmentEnd_{0.0f};
  engine::Vec3 targetPosition_{0.0f};
  float pathTime_ = 0.0f;
  float progress_ = 0.0f;
  float pathPosition_ = 0.0f;
  float previousPathPosition_ = 0.0f;
  int segmentIndex_ = 0;
};

}  // namespace Varnholt::Strideon::Snippets
