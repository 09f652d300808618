/*
 * Turns the task time into a position between two neighbouring points before each physics step.
 * Time becomes a share of Duration, then a path position whose whole part picks the segment and
 * whose fraction is the weight within it. Only two decisions look back at the previous step:
 * whether a path without Loop has ended, and whether a body is moved or made to jump.
 */
#include "game/tasks/objects/AutoFollowPath.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::AutoFollowPath, "AutoFollowPath");

namespace Varnholt::Strideon::Snippets {

using Gameplay::Managers::TaskManager;

void AutoFollowPath::Visit(engine::FieldVisitor& v) {
  v.Field("Space", Space);
  v.Field("Rigidbody", Rigidbody);
  v.Field("Points", Points);
  v.Field("Duration", Duration);
  v.Field("Loop", Loop);
}

void AutoFollowPath::OnEnable() { Systems::Clock::OnPrePhysics.Add(this, &AutoFollowPath::PrePhysicsStep); }
void AutoFollowPath::OnDisable() { Systems::Clock::OnPrePhysics.Remove(this, &AutoFollowPath::PrePhysicsStep); }

void AutoFollowPath::PrePhysicsStep(float) {
  TaskManager* manager = TaskManager::Instance();
  if (!manager) return;
  StepAt(manager->Time);
}

void AutoFollowPath::StepAt(float t) {
  const int n = static_cast<int>(Points.size());
  if (n == 0) return;
  // segmentIndex_ still holds the previous step's value here. With a single point and no Loop this
  // returns at once, so the object is never moved.
  if (segmentIndex_ >= n - 1 && !Loop) return;
  pathTime_ = t;
  // A zero duration has no period to wrap by (the remainder would be NaN).
  if (t > Duration && Loop && Duration > 0.0f) t = std::fmod(t, Duration);
  pathTime_ = t;
  progress_ = Duration > 0.0f ? std::clamp(t / Duration, 0.0f, 1.0f) : 0.0f;
  previousPathPosition_ = pathPosition_;
  // With 5 points, Duration 8 and t = 3, progress is 0.375 and the path position 1.5: segment 1,
  // halfway from Points[1] to Points[2].
  pathPosition_ = progress_ * static_cast<float>(n - 1);
  segmentIndex_ = static_cast<int>(pathPosition_);
  segmentStart_ = Points[segmentIndex_];
  if (segmentIndex_ >= n - 1 && !Loop) return;
  // A looping path stands on its last point when t equals Duration. The weight is then 0, so the
  // wrapped end point has no effect yet.
  const int next = segmentIndex_ >= n - 1 ? 0 : segmentIndex_ + 1;
  segmentEnd_ = Points[next];
  const float lo = static_cast<float>(segmentIndex_), hi = static_cast<float>(segmentIndex_ + 1);
  const float w = hi == lo ? 0.0f : std::clamp((pathPosition_ - lo) / (hi - lo), 0.0f, 1.0f);
  targetPosition_ = segmentStart_ + (segmentEnd_ - segmentStart_) * w;
  engine::Vec3 world = targetPosition_;
  if (Space == Space::Self)
    if (engine::Transform* parent = GetTransform().Parent()) world = parent->TransformPoint(targetPosition_);
  engine::Rigidbody* body = Rigidbody.Get();
  if (body && pathPosition_ >= previousPathPosition_)
    body->MovePosition(world);
  else
    GetTransform().SetPosition(world);
}

}  // namespace Varnholt::Strideon::Snippets
