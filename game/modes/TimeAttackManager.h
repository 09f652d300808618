#pragma once
// The time-attack mode's play flags, read by the puppet, the task flow and the list rows,
// and the manager's operations the task list calls at its ends (the mode switches).
// The manager itself (runs, best times, leaderboards, the ghost) arrives with the time
// attack; until then the flags, their setter and these operations exist, and no instance
// does unless one is installed. Main thread only.
namespace Varnholt::Strideon::Gameplay::Managers {

class TimeAttackManager {
 public:
  virtual ~TimeAttackManager() = default;

  // The code prefix of the evaluation levels ("Eval_0007").
  static constexpr const char* kEvaluationPrefix = "Eval_";

  // True while the time-attack mode runs.
  static inline bool TimeAttackModeActive = false;
  // True while the endless series of evaluation levels runs.
  static inline bool EndlessMode = false;
  // True while a run over the whole task list sums its times.
  static inline bool AggregateTime = false;
  // True while a time-attack run plays (not paused).
  static inline bool Playing = false;

  static void SetTimeAttack(bool active) { TimeAttackModeActive = active; }

  // The live manager, or none.
  static TimeAttackManager* Instance() { return instance_; }
  // Makes `manager` (or none) the live one; the caller keeps it alive while installed.
  static void Install(TimeAttackManager* manager) { instance_ = manager; }

  // Leaves the current run (before a switch between the ordered run and endless mode).
  virtual void Exit() {}
  // Starts the run of the current flags; it may load a task of its own choosing.
  virtual void Init() {}
  // Evaluation levels open in endless mode.
  virtual int LevelsAvailableInEndlessMode() const { return 5; }
  // A level row's click: loads that task (the evaluation level in endless mode) and resumes.
  virtual void TaskSelected(int /*index*/) {}

  // Test support: every flag back to false, no instance.
  static void ResetForTests() {
    TimeAttackModeActive = EndlessMode = AggregateTime = Playing = false;
    instance_ = nullptr;
  }

 private:
  static inline TimeAttackManager* instance_ = nullptr;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
