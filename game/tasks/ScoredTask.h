#pragma once
// What the four task kinds share: their reward settings, the scorer subscribed to the
// clock's post-physics step while enabled, and the reward they write.
//
// A kind's Progress() turns the centre of mass into progress; the scorer does nothing
// unless the manager is active, writes Reward = progress x TotalReward - Time x TimeDecay,
// then lets the kind decide on the pass.
#include "engine/math/Math.h"
#include "game/tasks/Task.h"

namespace Varnholt::Strideon::Resources::Tasks {

class ScoredTask : public Task {
 public:
  float TotalReward = 0.0f;
  float TimeDecay = 0.0f;
  bool Clamped = true;

  // One scoring step (the step length is not used).
  void ScoreProgress(float dt);

  void OnEnable() override;
  void OnDisable() override;

 protected:
  // The agent's centre of mass (the origin without an agent).
  engine::Vec3 CenterOfMass() const;
  // The kind's progress for the centre of mass `com`.
  virtual float Progress(engine::Vec3 com) = 0;
  // After the reward is written: passes when progress is complete (the waypoint kind
  // advances its waypoints here).
  virtual void AfterReward(float progress);
  // `p` limited to 0..1 when Clamped.
  float Clamp(float p) const;
  void VisitRewards(engine::FieldVisitor& v);
};

}  // namespace Varnholt::Strideon::Resources::Tasks
