#pragma once
// The single live task manager: runs one attempt of the current task after another.
//
// This is the part the puppet and the camera rely on: activation at the puppet's first
// input, termination (fail the puppet; while active also stop the run and reload the task
// 0.2 s later), pass (finish the puppet; while active also stop the run), the reset that
// every load runs (puppet back to its start pose and frozen, camera placed), and the events
// of each. The task list, loading of task templates, timers, scoring, best times and
// achievements arrive with the task flow; until then a load only resets the attempt and
// raises OnTaskLoaded with the task already in the scene (CurrentTask, possibly none).
//
// Its events are raised without a guard: an exception in a handler reaches the caller.
// Main thread only.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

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

  static constexpr const char* kTerminatedText = "<color=red><b>TERMINATED</b></color>";
  static constexpr const char* kPassedText = "<color=green><b>PASSED</b></color>";
  // Delay from a termination to the reload of the task, in seconds of game time.
  static constexpr float kReloadDelay = 0.2f;

  // The player's puppet and its camera (scene references).
  engine::Ref<Character> Agent;
  engine::Ref<AgentCamera> Camera;
  // The label that shows the state line (rich text), if the scene has one.
  engine::Ref<engine::ui::Text> InfoText;
  // The task of the current attempt, if the scene holds one.
  engine::Ref<Resources::Tasks::Task> CurrentTask;

  // The live task manager: the cached one, else the first found among all loaded objects,
  // inactive ones included; none when there is none.
  static TaskManager* Instance();

  // Code of the task most recently initialised.
  static inline std::string CurrentTaskCode;
  // Index of the task to load.
  static inline int TaskToLoad = 0;
  // At the end of every task load, with the loaded task (possibly none).
  static inline engine::Event<Resources::Tasks::Task*> OnTaskLoaded;

  engine::Event<> OnActivate;
  engine::Event<> OnDeactivate;
  engine::Event<> OnPreReset;
  engine::Event<> OnReset;
  engine::Event<> OnPass;
  engine::Event<> OnTerminate;

  // Seconds of activity in the current save slot: advanced after every physics step while
  // a run is under way; the slot's "playTime" is read into it and saved from it.
  float TotalPlaytime = 0.0f;
  // Tasks of the list completed in the current slot (the list arrives with the task flow).
  int CompletedTasks() const { return 0; }
  // Codes of the list's tasks.
  std::vector<std::string> TaskCodes() const { return {}; }
  void AdvanceTimers(float dt);

  // A run of the current attempt is under way.
  bool Active() const { return active_; }
  // Attempts of the current task so far (every reset counts one).
  int Episode() const { return episode_; }
  // The state line shown over the simulation ("" when none).
  const std::string& StateText() const { return stateText_; }

  // Starts the run: the active flag, then OnActivate. A second call raises it again.
  void Activate();
  // Fails the puppet; while active also shows the termination, ends the run, reloads the
  // task kReloadDelay later and raises OnTerminate.
  void Terminate();
  // Finishes the puppet; while active also shows the pass (outside time attack), ends the
  // run and raises OnPass.
  void Pass();
  // OnPreReset, the puppet's reset, the counters, the state text cleared, the centre of
  // mass zeroed, the camera placed, OnReset.
  void Reset();
  // Loads the current task again: the camera back to its yaw at load (a task's own initial
  // camera orientation is applied over it), Reset, then OnTaskLoaded.
  void LoadTask();
  // The camera's yaw (keeping its pitch and roll), then the camera placed.
  void SetCameraOrientation(float yaw);
  void SetAgentAdjustmentForceMagnitude(float value);

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetState(const std::string& text);
  static inline engine::Ref<TaskManager> instance_;
  bool active_ = false;
  int episode_ = 0;
  std::string stateText_;
  bool haveLoadedCameraYaw_ = false;
  float loadedCameraYaw_ = 0.0f;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
