/*
 * Runs the task list: it builds template objects when the scene is read, copies one into play for
 * each load, and keeps the state of the current attempt. LoadTask(int) settles the index and the
 * mode, then LoadTask(data) resets, replaces the old copy and announces the new one, whose Awake
 * calls back into InitTask. While active, the clock's post-physics step advances the timers and
 * checks the bounds. Pass or Terminate ends the attempt, and Terminate also starts a delayed
 * reload.
 */
#include "game/tasks/TaskManager.h"

#include <cmath>
#include <cstdio>
#include <limits>
#include <set>

#include "engine/core/Log.h"
#include "engine/input/Gamepad.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/Assets.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Text.h"
#include "game/core/Clock.h"
#include "game/modes/TimeAttackManager.h"
#include "game/persistence/DeviceFeedback.h"
#include "game/persistence/SaveRules.h"
#include "game/persistence/SaveSystem.h"
#include "game/puppet/AgentCamera.h"
#include "game/puppet/Character.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskPreparer.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::TaskManager, "TaskManager");

namespace Varnholt::Strideon::Gameplay::Managers {

using Resources::Tasks::Task;

namespace {
constexpr float kInfinity = std::numeric_limits<float>::infinity();

GameAgentLocomotion* LocomotionOf(const engine::Ref<Character>& agent) {
  Character* c = agent.Get();
  return c ? c->Locomotion.Get() : nullptr;
}

// Step 0 to 2 of the termination's feedback; ends without loading if its host goes.
engine::Routine FailFeedbackRoutine(TaskManager* manager, float delay, bool advanceTask) {
  engine::Gamepad* gamepad = engine::InputSystem::Get().CurrentGamepad();
  if (IO::DeviceFeedback::Vibration()) {
    if (gamepad) gamepad->SetMotorSpeeds(1.0f, 1.0f);
    IO::DeviceFeedback::Vibrate(static_cast<long>(delay * 500.0f), 64, false);
  } else if (gamepad && gamepad->IsDualShock()) {
    gamepad->SetLightBarColor(engine::Vec4(1.0f, 0.0f, 0.0f, 1.0f));
  }
  // The delay is split in halves: of 2 s, the first covers the motor effect and the second is a
  // pause before the load.
  co_await engine::WaitRealSeconds{delay * 0.5f};
  if (IO::DeviceFeedback::Vibration() && gamepad) {
    // The pad may have gone in the meantime.
    if (engine::InputSystem::Get().CurrentGamepad() == gamepad) gamepad->ResetHaptics();
  }
  co_await engine::WaitRealSeconds{delay * 0.5f};
  if (advanceTask)
    manager->LoadNextTask();
  else
    manager->ReloadTask();
}
}  // namespace

void TaskManager::DefaultUnlockAchievement(const std::string& id) { engine::Log::Info("achievement unlocked: " + id); }
std::function<void(const std::string&)> TaskManager::UnlockAchievement = TaskManager::DefaultUnlockAchievement;

TaskManager* TaskManager::Instance() {
  // The lookup covers callers that ask before any manager's Awake has run; a failed search is
  // repeated at the next call.
  if (TaskManager* cached = instance_.Get()) return cached;
  auto all = engine::FindObjectsOfType<TaskManager>(true);
  instance_ = all.empty() ? nullptr : all.front();
  return instance_.Get();
}

void TaskManager::ResetForTests() {
  instance_.Reset();
  CurrentTaskCode.clear();
  TaskToLoad = 0;
  OnTaskLoaded.Clear();
  OnTerminate.Clear();
  OnPass.Clear();
  OnReset.Clear();
  OnPreReset.Clear();
  OnActivate.Clear();
  OnDeactivate.Clear();
  UnlockAchievement = DefaultUnlockAchievement;
}

void TaskManager::Visit(engine::FieldVisitor& v) {
  v.Field("Agent", Agent);
  v.Field("Camera", Camera);
  v.Field("InfoText", InfoText);
  v.Field("TasksParent", TasksParent);
  v.Field("Sun", Sun);
  v.Field("StartingDate", StartingDate);
  v.Field("TasksData", TasksData);
  v.Field("EndlessTask", EndlessTask);
  v.Field("GooglePlayAchievements", GooglePlayAchievements);
  // The templates are built as the scene is read, so that a bad one fails the load.
  if (v.Reading() && v.Refs()) v.Refs()->AfterResolve([this, where = v.Where()] {
    try {
      BuildHeldTemplates();
    } catch (const std::exception& e) {
      throw engine::Error(where + ": " + e.what());
    }
  });
}

// Each entry's template file, built once below an inactive holder under the manager.
void TaskManager::BuildHeldTemplates() {
  // The captures are keyed by the address of a held task. Those tasks are about to be destroyed,
  // and a new one could get an old address and with it the wrong capture.
  written_.clear();
  if (holder_) {
    engine::DestroyImmediate(holder_);
    holder_ = nullptr;
  }
  // The endless entry comes last, so an index at or past TasksData.size() identifies it in the
  // messages below.
  std::vector<TaskMetadata*> entries;
  for (auto& e : TasksData) entries.push_back(&e);
  if (!EndlessTask.Template.empty()) entries.push_back(&EndlessTask);
  if (entries.empty()) return;
  holder_ = engine::GameObject::Create("HeldTaskTemplates", GetGameObject().GetScene());
  // Made inactive before anything is loaded below it, so the templates stay out of play;
  // Task::Awake would otherwise register each of them as the current task.
  holder_->SetActive(false);
  holder_->GetTransform().SetParent(&GetTransform(), false);
  std::set<std::string> codes;
  try {
    for (std::size_t i = 0; i < entries.size(); ++i) {
      TaskMetadata& e = *entries[i];
      const std::string name = i >= TasksData.size() ? std::string("EndlessTask")
                                                      : "TasksData entry " + std::to_string(i);
      if (!engine::Assets::IsPlainName(e.Template))
        throw engine::Error(name + ": the template must be a plain file name, not '" + e.Template + "'");
      const std::string rel = std::string(kTemplateFolder) + "/" + e.Template + ".json";
      if (!engine::Assets::Exists(rel)) throw engine::Error(name + ": no template file " + rel);
      const std::string file = engine::Assets::Path(rel);
      std::vector<engine::GameObject*> roots;
      try {
        roots = engine::SceneFile::Load(engine::Assets::ReadText(rel), file,
                                         GetGameObject().GetScene(), &holder_->GetTransform());
      } catch (const std::exception& ex) {
        throw engine::Error(name + ": " + ex.what());
      }
      // LoadTask copies just the object that carries the task, so a second root would be lost from
      // the copy.
      Task* task = roots.size() == 1 ? roots.front()->GetComponent<Task>() : nullptr;
      if (!task) throw engine::Error(name + ": " + file + " must hold one root object with a task");
      if (!IO::IsValidTaskCode(task->TaskCode))
        throw engine::Error(name + ": " + file + ": invalid task code '" + task->TaskCode + "'");
      // The code keys the saved best time and the lookups by code: two tasks sharing one would
      // share a record, and the lookups would find the first of them.
      if (!codes.insert(task->TaskCode).second)
        throw engine::Error(name + ": " + file + ": duplicate task code '" + task->TaskCode + "'");
      e.Task = task;
    }
  } catch (...) {
    // All or nothing: a failure at one entry also removes the templates already built, and the
    // rethrow fails the scene load.
    engine::DestroyImmediate(holder_);
    holder_ = nullptr;
    throw;
  }
}

void TaskManager::Awake() {
  if (!instance_) instance_ = this;
}

void TaskManager::OnEnable() {
  Systems::Clock::OnPostPhysics.Add(engine::HandlerKey::Tagged(this, &TotalPlaytime),
                                    [this](float dt) { AdvanceTimers(dt); });
  Systems::Clock::OnUpdate.Add(engine::HandlerKey::Tagged(this, &infoText_), [this] { ClockUpdate(); });
}

void TaskManager::OnDisable() {
  Systems::Clock::OnPostPhysics.Remove(engine::HandlerKey::Tagged(this, &TotalPlaytime));
  Systems::Clock::OnUpdate.Remove(engine::HandlerKey::Tagged(this, &infoText_));
  // A pending reload ends with the manager.
  StopAllRoutines();
}

void TaskManager::OnDestroy() {
  // A second manager that goes away must not clear the registration of the first.
  if (instance_.Get() == this) instance_.Reset();
}

// ---- List queries ----

int TaskManager::CompletedTasks() const {
  int n = 0;
  for (const auto& e : TasksData)
    if (const Task* t = e.Task.Get(); t && t->HasBeenCompleted()) ++n;
  return n;
}

int TaskManager::UnlockedTasks() const {
  const int length = static_cast<int>(TasksData.size());
  if (UnlockAll) return length;
  // With 10 entries, 2 completed give 5 unlocked, and 9 completed give 10 rather than 12.
  return std::min(CompletedTasks() + 3, length);
}

std::vector<std::string> TaskManager::TaskCodes() const {
  std::vector<std::string> codes;
  for (const auto& e : TasksData)
    if (const Task* t = e.Task.Get()) codes.push_back(t->TaskCode);
  return codes;
}

const TaskMetadata* TaskManager::GetTaskDataFromCode(const std::string& code) const {
  for (const auto& e : TasksData)
    if (const Task* t = e.Task.Get(); t && t->TaskCode == code) return &e;
  return nullptr;
}

int TaskManager::GetTaskIDFromCode(const std::string& code) const {
  const TaskMetadata* e = GetTaskDataFromCode(code);
  // The pointer returned lies inside TasksData, so subtracting its start gives the index; the
  // endless task is not in that list and gives -1.
  return e ? static_cast<int>(e - TasksData.data()) : -1;
}

Task* TaskManager::GetTaskFromCode(const std::string& code) const {
  const TaskMetadata* e = GetTaskDataFromCode(code);
  return e ? e->Task.Get() : nullptr;
}

float TaskManager::GetBestTimeForTask(const std::string& code) {
  const std::string key = Task::BestTimeKey(code);
  // Infinity stands for no record: Pass compares with less-than, so the first finite time beats
  // it.
  if (!IO::SaveSystem::HasKey(key)) return kInfinity;
  const std::string text = IO::SaveSystem::GetString(key, "");
  float value = 0.0f;
  const bool decodes = IO::SaveSystem::DecodeFloat(text, value);
  // No pass takes a negative time or none at all; such a best could never be beaten.
  if (decodes && !std::isnan(value) && value >= 0) return value;
  // Each stored value is named once, however often the lists and the run ask for it.
  IO::SaveSystem::WarnOnce("the stored best time of task '" + code + "' " +
                           (decodes ? "(" + std::to_string(value) + ") is no time a pass can take" : "does not decode") +
                           "; it reads as none");
  return kInfinity;
}

float TaskManager::GetBestTimeForTask(int position) const {
  if (position < 0 || position >= static_cast<int>(TasksData.size())) return kInfinity;
  const Task* t = TasksData[position].Task.Get();
  return t ? GetBestTimeForTask(t->TaskCode) : kInfinity;
}

// ---- Loading ----

void TaskManager::SwitchMode(bool endless) {
  TimeAttackManager* ta = TimeAttackManager::Instance();
  switchingMode_ = true;
  try {
    // Exit runs under the old mode flags and Init under the new ones, so the assignments stay
    // between the two calls.
    if (ta) ta->Exit();
    TimeAttackManager::EndlessMode = endless;
    TimeAttackManager::AggregateTime = !endless;
    TimeAttackManager::SetTimeAttack(true);
    if (ta) ta->Init();
  } catch (...) {
    // Left set after a throw, the flag would make LoadTask(int) drop each later request.
    switchingMode_ = false;
    throw;
  }
  switchingMode_ = false;
}

void TaskManager::LoadTask(int index) {
  // Time attack's Init may load a task of its own while the mode switches: the load that
  // switched follows and replaces it, so that one is dropped.
  if (switchingMode_) return;
  const int length = static_cast<int>(TasksData.size());
  if (length == 0) {
    // No list (the puppet's test scene): a reset, and no task to announce. The camera
    // goes back to its yaw at the first load: a camera the player turned would otherwise
    // leave the walk pushing across the puppet's restored facing.
    TaskToLoad = index;
    if (haveLoadedCameraYaw_) SetCameraOrientation(loadedCameraYaw_);
    Reset();
    OnTaskLoaded.RaiseUnguarded(LoadedTask.Get());
    return;
  }
  TimeAttackManager* ta = TimeAttackManager::Instance();
  if (TimeAttackManager::EndlessMode) {
    // Without a time attack manager there is one level, index 0. A request past the last level
    // falls back to it unless UnlockAll is set.
    const int levels = ta ? ta->LevelsAvailableInEndlessMode() : 1;
    if (index >= levels && !UnlockAll) index = levels - 1;
    // Stepping back from level 0 asks for -1, which leaves endless mode for the task at
    // UnlockedTasks() - 1.
    if (index < 0) {
      SwitchMode(false);
      index = UnlockedTasks() - 1;
    }
  } else {
    const int unlocked = UnlockedTasks();
    // With 10 entries and 2 completed, 5 are unlocked and a request for 8 becomes 5. With all 10
    // unlocked, a request for 10 goes on to the branch below: endless level 0 in time attack when
    // an endless task is present, otherwise index 9.
    if (index < 1) index = 1;
    if (index >= unlocked) index = unlocked;
    if (unlocked == length && index >= unlocked) {
      if (TimeAttackManager::TimeAttackModeActive && ta && EndlessTask.Task) {
        SwitchMode(true);
        index = 0;
      } else {
        index = length - 1;  // the desktop stays on the last task
      }
    }
  }
  TaskToLoad = index;
  // The mode is read again because SwitchMode may have changed it above.
  if (TimeAttackManager::EndlessMode)
    LoadTask(EndlessTask);
  else
    LoadTask(TasksData[TaskToLoad]);
}

void TaskManager::LoadTask(const TaskMetadata& data) {
  // Reset comes before the old object is destroyed, so the old task's camera handler still runs;
  // the new task's Awake then sets its own yaw over it.
  Reset();
  if (Task* old = LoadedTask.Get()) engine::Destroy(&old->GetGameObject());
  Task* held = data.Task.Get();
  // Listeners are told even of a failed load and must therefore accept a null task.
  if (!held) {
    engine::Log::Error("task list entry '" + data.Template + "' has no template to load");
    LoadedTask = nullptr;
    LoadedTaskData = &data;
    OnTaskLoaded.RaiseUnguarded(nullptr);
    return;
  }
  engine::GameObject& original = held->GetGameObject();
  // The preparer runs on the held template before the copy, so that what it changes is in the
  // copy. Endless loads therefore copy the live object each time; a stored capture would repeat an
  // earlier state.
  if (TimeAttackManager::EndlessMode)
    if (auto* preparer = original.GetComponent<Resources::Tasks::TaskPreparer>()) preparer->PrepareTask();
  engine::Transform* parent = TasksParent.Get();
  engine::GameObject* copy = nullptr;
  if (TimeAttackManager::EndlessMode)
    copy = engine::Templates::Instantiate(original, original.GetTransform().Position(),
                                          original.GetTransform().Rotation(), parent);
  else {
    // The template is captured at its first use, and the capture serves later loads and reloads of
    // the same task.
    auto& written = written_[held];
    if (!written) written = engine::Templates::Capture(original);
    try {
      copy = engine::Templates::Instantiate(*written, parent);
    } catch (const engine::Error&) {
      // Something the template pointed to outside itself is gone: write it again.
      written = engine::Templates::Capture(original);
      copy = engine::Templates::Instantiate(*written, parent);
    }
  }
  LoadedTask = copy->GetComponent<Task>();
  LoadedTaskData = &data;
  // Spawned comes after LoadedTask is set and before the announcement, so OnSpawn handlers can
  // find the task through the manager and run ahead of the OnTaskLoaded ones.
  if (Task* t = LoadedTask.Get()) t->Spawned();
  OnTaskLoaded.RaiseUnguarded(LoadedTask.Get());
}

void TaskManager::ReloadTask() {
  // InitTask, called from the new copy's Awake, consumes this flag and keeps the episode count.
  reloading_ = true;
  LoadTask(TaskToLoad);
  // An empty list has no InitTask to consume the flag.
  if (TasksData.empty()) {
    reloading_ = false;
  }
}

void TaskManager::LoadNextTask() {
  // The step may leave the valid range; LoadTask(int) brings it back or changes mode, and stores
  // the result in TaskToLoad.
  TaskToLoad += 1;
  LoadTask(TaskToLoad);
}

void TaskManager::LoadPreviousTask() {
  TaskToLoad -= 1;
  LoadTask(TaskToLoad);
}

void TaskManager::Reset() {
  if (AgentCamera* cam = Camera.Get(); cam && !haveLoadedCameraYaw_) {
    loadedCameraYaw_ = cam->GetTransform().EulerAngles().y;
    haveLoadedCameraYaw_ = true;
  }
  OnPreReset.RaiseUnguarded();
  if (GameAgentLocomotion* loco = LocomotionOf(Agent)) loco->ResetAgent();
  ++episode_;
  Time = 0.0f;
  SetState("");
  Reward = 0.0f;
  // The last attempt's centre would otherwise still be there for the scorer and the bounds check
  // until it is computed anew.
  if (Character* c = Agent.Get())
    if (Physics::PuppetBodyParts* parts = c->BodyParts.Get()) parts->CenterOfMass = engine::Vec3(0.0f);
  if (AgentCamera* cam = Camera.Get()) cam->UpdateCameraPosition();
  // Raised last, so handlers such as Task::ResetCamera act after the puppet, timer and camera have
  // been restored.
  OnReset.RaiseUnguarded();
}

void TaskManager::InitTask(const std::string& taskCode, const std::string& displayName) {
  // Reset has already added 1. A fresh load goes back to 0, while a reload keeps the sum, so the
  // first retry shows episode 1 and the next shows 2.
  if (!reloading_) episode_ = 0;
  reloading_ = false;
  CurrentTaskCode = taskCode;
  taskDisplayName_ = displayName;
  bestTime_ = GetBestTimeForTask(taskCode);
  if (!displayName.empty()) UpdateInfoText();
}

void TaskManager::SetSunDirection(float yaw) {
  engine::Transform* sun = Sun.Get();
  if (!sun) return;
  engine::Vec3 e = sun->EulerAngles();
  sun->SetEulerAngles(engine::Vec3(e.x, yaw, e.z));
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

// ---- The run ----

void TaskManager::Activate() {
  active_ = true;
  OnActivate.RaiseUnguarded();
}

void TaskManager::Deactivate() {
  active_ = false;
  ShowInfo("");
  OnDeactivate.RaiseUnguarded();
}

void TaskManager::AdvanceTimers(float dt) {
  if (!active_) return;
  auto advance = [dt](float& timer, double& sum) {
    // A double holds the running sum, because adding a small dt to a float thousands of times
    // piles up rounding error. If the float has been written meanwhile, as Reset does with Time =
    // 0 while the sum is at 12.34, the two differ and the sum restarts from the float.
    if (!(timer == static_cast<float>(sum))) sum = timer;
    sum += dt;
    timer = static_cast<float>(sum);
  };
  advance(Time, timeSum_);
  advance(TotalTime, totalTimeSum_);
  advance(TotalPlaytime, totalPlaytimeSum_);
  CheckKillBounds();
}

void TaskManager::CheckKillBounds() {
  Task* task = LoadedTask.Get();
  Character* c = Agent.Get();
  if (!task || !c || !task->KillBounds.Defined()) return;
  Physics::PuppetBodyParts* parts = c->BodyParts.Get();
  if (!parts) return;
  // The box is the task object's own, so it moves with the task.
  engine::Vec3 local = task->GetTransform().InverseTransformPoint(parts->CenterOfMass);
  // For a box 4 wide centred at x = 0, x = 2 is on the face and allowed, while 2.1 ends the
  // attempt; a NaN coordinate fails the comparison and ends it too.
  if (!task->KillBounds.Contains(local)) Terminate();
}

void TaskManager::ClockUpdate() {
  if (active_ && Reward != 0.0f) UpdateInfoText();
}

std::string TaskManager::FormatDuration(float seconds) {
  // Rounding to whole milliseconds comes first so that carries work: 59.9996 s becomes 60000 ms
  // and reads 1:00.000, and 75.432 s reads 1:15.432.
  long long ms = std::llround(static_cast<double>(seconds) * 1000.0);
  if (ms < 0) ms = 0;
  const long long minutes = (ms / 60000) % 60;
  const long long secs = (ms / 1000) % 60;
  const long long millis = ms % 1000;
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%03lld", minutes, secs, millis);
  return buf;
}

void TaskManager::UpdateInfoText() {
  const bool endless = TimeAttackManager::EndlessMode;
  std::string t = "<b>";
  t += endless ? "Evaluation" : "Task";
  t += ":</b> ";
  t += taskDisplayName_;
  t += "\r\n<size=30>\r\n";
  if (!endless) {
    char reward[48];
    // Halves round away from zero, so 2.5 shows as 3. A reward of -0.4 rounds to -0.0, and adding
    // 0.0 makes that a positive zero, so no minus sign is shown.
    std::snprintf(reward, sizeof reward, "%.0f", std::round(static_cast<double>(Reward)) + 0.0);
    std::string r = reward;
    if (r == "-0") r = "0";
    t += "<b>Episode:</b> " + std::to_string(episode_) + "\n<b>Reward:</b> " + r + "\n";
  }
  t += "<b>Time:</b> " + FormatDuration(Time) + "\r\n";
  if (TimeAttackManager::TimeAttackModeActive && std::isfinite(bestTime_))
    t += "<b>Best:</b> " + FormatDuration(bestTime_);
  t += Appendix;
  t += "\r\n\r\n";
  t += state_;
  t += "</size>";
  ShowInfo(t);
}

void TaskManager::ShowInfo(const std::string& text) {
  infoText_ = text;
  if (TasksData.empty()) return;  // the label is the state line's
  if (engine::ui::Text* label = InfoText.Get()) {
    // The label breaks lines at line feeds; a carriage return would show as a glyph.
    std::string shown;
    shown.reserve(text.size());
    for (char c : text)
      if (c != '\r') shown += c;
    label->SetRichText(true);
    label->SetText(shown);
  }
}

// Without a task list (the puppet's test scene) the panel shows the state line alone.
void TaskManager::SetState(const std::string& text) {
  // With a task list, the line waits in state_ until UpdateInfoText next composes the panel.
  state_ = text;
  if (TasksData.empty())
    if (engine::ui::Text* label = InfoText.Get()) {
      label->SetRichText(true);
      label->SetText(text);
    }
}

void TaskManager::Pass() {
  if (GameAgentLocomotion* loco = LocomotionOf(Agent)) loco->Finish();
  if (!active_) return;
  // A pass after the puppet failed is no pass: the fall decides the attempt.
  if (GameAgentLocomotion* loco = LocomotionOf(Agent); loco && loco->Failed) return;
  if (!TimeAttackManager::TimeAttackModeActive) SetState(kPassedText);
  // Cleared before the event, so a second Pass or a Terminate from a handler stops at its active_
  // check.
  active_ = false;
  if (!TimeAttackManager::EndlessMode && TaskToLoad >= 0 &&
      TaskToLoad < static_cast<int>(GooglePlayAchievements.size()) && !GooglePlayAchievements[TaskToLoad].empty())
    if (UnlockAchievement) UnlockAchievement(GooglePlayAchievements[TaskToLoad]);
  Task* task = LoadedTask.Get();
  // The best time is saved before OnPass is raised, so handlers that read it get the new record.
  if (task && Time < GetBestTimeForTask(task->TaskCode)) {
    IO::SaveSystem::SetFloat(Task::BestTimeKey(task->TaskCode), Time);
    bestTime_ = Time;
  }
  OnPass.RaiseUnguarded(task, Time);
  // The clock stops refreshing once active_ is false, so this writes the final time. If a handler
  // has loaded another task, Reset has set Reward to 0 and the new task's text stays.
  if (Reward != 0.0f) UpdateInfoText();
}

void TaskManager::Terminate() {
  if (GameAgentLocomotion* loco = LocomotionOf(Agent)) loco->Fail();
  if (!active_) return;
  SetState(kTerminatedText);
  active_ = false;
  FailFeedback(kReloadDelay, false);
  OnTerminate.RaiseUnguarded();
  if (Reward != 0.0f) UpdateInfoText();
}

void TaskManager::FailFeedback(float delay, bool advanceTask) {
  // The routine belongs to this component, so StopAllRoutines in OnDisable cancels the pending
  // load, and the raw manager pointer it holds is not used afterwards.
  feedback_ = StartRoutine(FailFeedbackRoutine(this, delay, advanceTask));
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
