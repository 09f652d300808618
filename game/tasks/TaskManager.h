#pragma once
// The single live task manager: holds the task list, loads tasks from it, and runs one
// attempt of the loaded task after another.
//
// The list's templates are files under assets/templates/tasks/; reading the scene builds
// each once under an inactive holder below the manager, and a load copies the held one
// under TasksParent (the held template is written once, at its first load, and each later
// load builds from that writing: held templates do not change once read; in endless mode
// the preparer rebuilds the course before each load, so it is copied afresh). A list entry whose template is missing or bad, a duplicate or invalid
// code: the scene does not load (one message naming the file and the entry).
//
// Loading (LoadTask of a position): positions are clamped to 1..UnlockedTasks (completed
// + 3, at most the list); past the last task while every task is open, time attack's
// endless mode starts at evaluation level 0 (only while time attack runs: the desktop
// stays on the last task); in endless mode a position before 0 returns to the ordered
// run. Every load resets the attempt (OnPreReset, the puppet frozen at its start pose,
// Episode + 1, Time, State and Reward cleared, the centre of mass zeroed, the camera
// placed, OnReset), destroys the old task object at the end of the frame, copies the
// template and raises OnTaskLoaded. A reload keeps counting episodes, other loads start
// at 0. With an empty list a load only resets and announces no task.
//
// The run: the puppet's first input activates; the timers advance after each physics
// step while active; the task kind writes Reward and calls Pass; the locomotion calls
// Pass at the finish layer and Terminate at a torso on the ground or the disqualification
// layer; leaving the loaded task's KillBounds terminates. A pass stores a strictly lower
// best time in the current slot; a termination gives the fail feedback and reloads 0.2 s
// of real time later. The second of two endings is ignored.
//
// Its events are static and raised without a guard: an exception in a handler reaches
// the caller. Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/SceneFile.h"
#include "game/tasks/TaskMetadata.h"

namespace engine {
class Transform;
class GameObject;
}  // namespace engine

namespace Varnholt::Strideon::Gameplay {
class Character;
class AgentCamera;
}  // namespace Varnholt::Strideon::Gameplay

namespace engine::ui {
class Text;
}

namespace Varnholt::Strideon::Resources::Tasks {
class Task;
}

namespace Varnholt::Strideon::Gameplay::Managers {

class TaskManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TaskManager")
  using Task = Resources::Tasks::Task;

  static constexpr const char* kTerminatedText = "<color=red><b>TERMINATED</b></color>";
  static constexpr const char* kPassedText = "<color=green><b>PASSED</b></color>";
  // Delay from a termination to the reload of the task, in seconds of real time.
  static constexpr float kReloadDelay = 0.2f;
  // Folder of the task templates under the assets.
  static constexpr const char* kTemplateFolder = "templates/tasks";

  // ---- Scene settings ----
  // The player's puppet and its camera.
  engine::Ref<Character> Agent;
  engine::Ref<AgentCamera> Camera;
  // The info panel's label (rich text), if the scene has one: the info text, or without a
  // task list the state line alone.
  engine::Ref<engine::ui::Text> InfoText;
  // Parent of the live task object; the sun light.
  engine::Ref<engine::Transform> TasksParent;
  engine::Ref<engine::Transform> Sun;
  std::string StartingDate = kDefaultStartingDate;
  std::vector<TaskMetadata> TasksData;
  TaskMetadata EndlessTask;
  // Achievement ids by list position ("" or missing: none).
  std::vector<std::string> GooglePlayAchievements;

  // ---- Run state ----
  float Reward = 0.0f;
  // Seconds of activity in the current attempt, over attempts, and in the current slot.
  float Time = 0.0f;
  float TotalTime = 0.0f;
  float TotalPlaytime = 0.0f;
  // Extra info-text lines (time attack).
  std::string Appendix;
  engine::Ref<Task> LoadedTask;
  // The entry the live task was made from (none before the first load).
  const TaskMetadata* LoadedTaskData = nullptr;

  // Code of the loaded task; position of the loaded task (the level in endless mode).
  static inline std::string CurrentTaskCode;
  static inline int TaskToLoad = 0;

  static inline engine::Event<Task*> OnTaskLoaded;
  static inline engine::Event<> OnTerminate;
  static inline engine::Event<Task*, float> OnPass;
  static inline engine::Event<> OnReset;
  static inline engine::Event<> OnPreReset;
  static inline engine::Event<> OnActivate;
  static inline engine::Event<> OnDeactivate;

  // The achievement unlock of the games service (logged until it has one).
  static void DefaultUnlockAchievement(const std::string& id);
  static std::function<void(const std::string&)> UnlockAchievement;

  // The live task manager: the cached one, else the first found among all loaded objects,
  // inactive ones included; none when there is none.
  static TaskManager* Instance();

  // ---- List queries ----
  int CompletedTasks() const;
  int UnlockedTasks() const;
  // Codes of the list's templates, in list order.
  std::vector<std::string> TaskCodes() const;
  const TaskMetadata* GetTaskDataFromCode(const std::string& code) const;
  int GetTaskIDFromCode(const std::string& code) const;
  Task* GetTaskFromCode(const std::string& code) const;
  // The current slot's best time of the task, +infinity when none is stored or it does not decode.
  static float GetBestTimeForTask(const std::string& code);
  float GetBestTimeForTask(int position) const;
  // The held template's display name of the loaded task ("" when none).
  const std::string& TaskDisplayName() const { return taskDisplayName_; }

  // ---- Loading ----
  void LoadTask(int index);
  void LoadTask(const TaskMetadata& data);
  void ReloadTask();
  void LoadNextTask();
  void LoadPreviousTask();
  // Loads the current position again as a new attempt (a reload).
  void LoadTask() { ReloadTask(); }
  // Every entry counts as open, and in endless mode every evaluation level (test support, and
  // a run started on a task or level from the command line).
  bool UnlockAll = false;

  // ---- Called by the task when it is created ----
  void InitTask(const std::string& taskCode, const std::string& displayName);
  void SetSunDirection(float yaw);
  // The camera's yaw (keeping its pitch and roll), then the camera placed.
  void SetCameraOrientation(float yaw);
  void SetAgentAdjustmentForceMagnitude(float value);

  // ---- The run ----
  bool Active() const { return active_; }
  int Episode() const { return episode_; }
  // The outcome line ("" when none).
  const std::string& StateText() const { return state_; }
  const std::string& InfoTextContent() const { return infoText_; }
  void Activate();
  void Deactivate();
  void Pass();
  void Terminate();
  void Reset();
  void AdvanceTimers(float dt);
  void ClockUpdate();
  void UpdateInfoText();
  // The termination's feedback: rumble or light bar, then after `delay` s of real time the
  // same task again (or the next one).
  void FailFeedback(float delay, bool advanceTask);

  // The info text's duration, to the nearest millisecond: minutes (no hours), seconds, ms.
  static std::string FormatDuration(float seconds);

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Test support: the statics and the events back to their start.
  static void ResetForTests();

 private:
  void BuildHeldTemplates();
  void SwitchMode(bool endless);
  void CheckKillBounds();
  void SetState(const std::string& text);
  void ShowInfo(const std::string& text);

  static inline engine::Ref<TaskManager> instance_;
  bool active_ = false;
  // The timers' sums in double: a float sum of 0.02 s steps is 1.1 s ahead after 30
  // minutes, and a slot's play time past 18 hours adds 0.0234 s a step. A timer set from
  // outside (a reset, a loaded slot) starts its sum again from there.
  double timeSum_ = 0, totalTimeSum_ = 0, totalPlaytimeSum_ = 0;
  int episode_ = 0;
  bool reloading_ = false;
  bool switchingMode_ = false;
  float bestTime_ = 0.0f;
  std::string state_;
  std::string taskDisplayName_;
  std::string infoText_;
  engine::GameObject* holder_ = nullptr;
  // The held templates as written at their first load, by template.
  std::unordered_map<const Task*, std::shared_ptr<const engine::Templates::Snapshot>> written_;
  engine::RoutineHandle feedback_{};
  bool haveLoadedCameraYaw_ = false;
  float loadedCameraYaw_ = 0.0f;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
