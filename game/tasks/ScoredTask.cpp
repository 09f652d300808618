/*
 * Scores the attempt after each physics step while the component is enabled. ScoreProgress asks
 * the manager whether an attempt is active, has the derived kind turn the centre of mass into
 * progress, writes the reward, and hands the same progress to AfterReward, which may pass the
 * task.
 */
#include "game/tasks/ScoredTask.h"

#include <algorithm>

#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/TaskManager.h"

namespace Varnholt::Strideon::Resources::Tasks {

using Gameplay::Managers::TaskManager;

void ScoredTask::VisitRewards(engine::FieldVisitor& v) {
  v.Field("TotalReward", TotalReward);
  v.Field("TimeDecay", TimeDecay);
  v.Field("Clamped", Clamped);
}

void ScoredTask::OnEnable() {
  // The address of TotalReward serves as a tag: a lambda cannot be compared, so OnDisable rebuilds
  // the same key to remove it.
  Systems::Clock::OnPostPhysics.Add(engine::HandlerKey::Tagged(this, &TotalReward),
                                    [this](float dt) { ScoreProgress(dt); });
}

void ScoredTask::OnDisable() { Systems::Clock::OnPostPhysics.Remove(engine::HandlerKey::Tagged(this, &TotalReward)); }

engine::Vec3 ScoredTask::CenterOfMass() const {
  Gameplay::Character* c = Agent();
  Physics::PuppetBodyParts* parts = c ? c->BodyParts.Get() : nullptr;
  return parts ? parts->CenterOfMass : engine::Vec3(0.0f);
}

float ScoredTask::Clamp(float p) const { return Clamped ? std::clamp(p, 0.0f, 1.0f) : p; }

void ScoredTask::ScoreProgress(float) {
  TaskManager* tm = Manager();
  if (!tm || !tm->Active()) return;
  const float p = Progress(CenterOfMass());
  // Progress 0.5 of a TotalReward of 100 after 10 s with a TimeDecay of 2 gives 50 - 20 = 30.
  tm->Reward = p * TotalReward - tm->Time * TimeDecay;
  AfterReward(p);
}

void ScoredTask::AfterReward(float progress) {
  if (progress >= 1.0f)
    if (TaskManager* tm = Manager()) tm->Pass();
}

}  // namespace Varnholt::Strideon::Resources::Tasks
