#include "game/tasks/TaskManager.h"

#include "engine/routine/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/modes/TimeAttackManager.h"
#include "game/puppet/AgentCamera.h"
#include "game/puppet/Character.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/Task.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::TaskManager, "TaskManager");

namespace Varnholt::Strideon::Gameplay::Managers {

namespace {
GameAgentLocomotion* LocomotionOf(const engine::Ref<Character>& agent) {
  Character* c = agent.Get();
  return c ? c->Locomotion.Get() : nullptr;
}

engine::Routine ReloadAfter(TaskManager* manager, float seconds) {
  co_await engine::WaitSeconds{seconds};
  manager->LoadTask();
}
}  // namespace

TaskManager* TaskManager::Instance() {
  if (TaskManager* cached = instance_.Get()) return cached;
  auto all = engine::FindObjectsOfType<TaskManager>(true);
  instance_ = all.empty() ? nullptr : all.front();
  return instance_.Get();
}

void TaskManager::Visit(engine::FieldVisitor& v) {
  v.Field("Agent", Agent);
  v.Field("Camera", Camera);
  v.Field("CurrentTask", CurrentTask);
  v.Field("InfoText", InfoText);
}

void TaskManager::SetState(const std::string& text) {
  stateText_ = text;
  if (engine::ui::Text* label = InfoText.Get()) {
    label->SetRichText(true);
    label->SetText(text);
  }
}

void TaskManager::Awake() {
  if (!instance_) instance_ = this;
  if (Resources::Tasks::Task* task = CurrentTask.Get()) CurrentTaskCode = task->TaskCode;
}

void TaskManager::OnEnable() {
  Systems::Clock::OnPostPhysics.Add(engine::HandlerKey::Tagged(this, &TotalPlaytime),
                                    [this](float dt) { AdvanceTimers(dt); });
}

void TaskManager::OnDisable() {
  Systems::Clock::OnPostPhysics.Remove(engine::HandlerKey::Tagged(this, &TotalPlaytime));
}

void TaskManager::AdvanceTimers(float dt) {
  if (!active_) return;
  TotalPlaytime += dt;
}

void TaskManager::OnDestroy() {
  if (instance_.Get() == this) instance_.Reset();
}

void TaskManager::Activate() {
  active_ = true;
  OnActivate.RaiseUnguarded();
}

void TaskManager::Terminate() {
  if (GameAgentLocomotion* loco = LocomotionOf(Agent)) loco->Fail();
  if (!active_) return;
  SetState(kTerminatedText);
  active_ = false;
  StartRoutine(ReloadAfter(this, kReloadDelay));
  OnTerminate.RaiseUnguarded();
}

void TaskManager::Pass() {
  if (GameAgentLocomotion* loco = LocomotionOf(Agent)) loco->Finish();
  if (!active_) return;
  if (!TimeAttackManager::TimeAttackModeActive) SetState(kPassedText);
  active_ = false;
  OnPass.RaiseUnguarded();
}

void TaskManager::Reset() {
  // The first reset comes with the scene's load, before the player can turn the camera.
  if (AgentCamera* cam = Camera.Get(); cam && !haveLoadedCameraYaw_) {
    loadedCameraYaw_ = cam->GetTransform().EulerAngles().y;
    haveLoadedCameraYaw_ = true;
  }
  OnPreReset.RaiseUnguarded();
  if (GameAgentLocomotion* loco = LocomotionOf(Agent)) loco->ResetAgent();
  ++episode_;
  SetState("");
  if (Character* c = Agent.Get())
    if (Physics::PuppetBodyParts* parts = c->BodyParts.Get()) parts->CenterOfMass = engine::Vec3(0.0f);
  if (AgentCamera* cam = Camera.Get()) cam->UpdateCameraPosition();
  OnReset.RaiseUnguarded();
}

// A reload starts the attempt as the first one started: a camera the player turned would
// otherwise leave the walk pushing across the puppet's restored facing.
void TaskManager::LoadTask() {
  if (haveLoadedCameraYaw_) SetCameraOrientation(loadedCameraYaw_);
  Reset();
  Resources::Tasks::Task* task = CurrentTask.Get();
  if (task) CurrentTaskCode = task->TaskCode;
  OnTaskLoaded.RaiseUnguarded(task);
}

void TaskManager::SetCameraOrientation(float yaw) {
  AgentCamera* cam = Camera.Get();
  if (!cam) return;
  engine::Transform& t = cam->GetTransform();
  engine::Vec3 e = t.EulerAngles();
  t.SetEulerAngles(engine::Vec3(e.x, yaw, e.z));
  cam->UpdateCameraPosition();
}

void TaskManager::SetAgentAdjustmentForceMagnitude(float value) {
  if (GameAgentLocomotion* loco = LocomotionOf(Agent)) loco->AdjustmentForceMagnitude = value;
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
