/*
 * Applies a level's settings to the game when its object wakes and keeps the camera reset
 * subscribed until destruction. Awake caches the manager and agent first, because the settings,
 * ResetCamera and derived kinds go through them. The best-time key built from TaskCode is what
 * links a task to its saved record.
 */
#include "game/tasks/Task.h"

#include "engine/serial/FieldVisitor.h"
#include "game/persistence/SaveSystem.h"
#include "game/puppet/Character.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::Task, "Task");

namespace Varnholt::Strideon::Resources::Tasks {

using Gameplay::Managers::TaskManager;

void Task::Visit(engine::FieldVisitor& v) {
  v.Field("TaskCode", TaskCode);
  v.Field("TaskFullName", TaskFullName);
  v.Field("SunDirection", SunDirection);
  v.Field("InitialCameraOrientation", InitialCameraOrientation);
  v.Field("InitialAdjustmentForceMagnitude", InitialAdjustmentForceMagnitude);
  v.Field("KillBounds", KillBounds);
}

bool Task::HasBeenCompleted() const { return IO::SaveSystem::HasKey(BestTimeKey(TaskCode)); }

void Task::Spawned() {
  if (!OnSpawn.Empty()) OnSpawn.RaiseUnguarded();
}

TaskManager* Task::Manager() const { return managerRef_.Get(); }
Gameplay::Character* Task::Agent() const { return agentRef_.Get(); }

void Task::Awake() {
  TaskManager* tm = TaskManager::Instance();
  managerRef_ = tm;
  agentRef_ = tm ? tm->Agent.Get() : nullptr;
  if (tm) {
    // This runs inside the manager's LoadTask, while its LoadedTask does not yet point to this
    // object.
    tm->InitTask(TaskCode, TaskFullName);
    tm->SetSunDirection(SunDirection);
    tm->SetCameraOrientation(InitialCameraOrientation);
    tm->SetAgentAdjustmentForceMagnitude(InitialAdjustmentForceMagnitude);
  }
  TaskManager::OnReset.Add(engine::HandlerKey::Tagged(this, &subscribedReset_), [this] { ResetCamera(); });
  subscribedReset_ = true;
  OnTaskCreated();
}

void Task::OnDestroy() {
  // The flag covers a task destroyed before its Awake, which has nothing to remove.
  if (subscribedReset_) TaskManager::OnReset.Remove(engine::HandlerKey::Tagged(this, &subscribedReset_));
  subscribedReset_ = false;
}

void Task::ResetCamera() {
  if (TaskManager* tm = Manager()) tm->SetCameraOrientation(InitialCameraOrientation);
}

}  // namespace Varnholt::Strideon::Resources::Tasks
