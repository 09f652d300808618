#pragma once
// The time-attack mode's play flags, read by the puppet, the task flow and the list rows.
// The manager itself (runs, best times, leaderboards, the ghost) arrives with the time
// attack; until then only the flags and their setter exist. Main thread only.
namespace Varnholt::Strideon::Gameplay::Managers {

class TimeAttackManager {
 public:
  // True while the time-attack mode runs.
  static inline bool TimeAttackModeActive = false;
  // True while the endless series of evaluation levels runs.
  static inline bool EndlessMode = false;
  // True while a run over the whole task list sums its times.
  static inline bool AggregateTime = false;
  // True while a time-attack run plays (not paused).
  static inline bool Playing = false;

  static void SetTimeAttack(bool active) { TimeAttackModeActive = active; }

  // Test support: every flag back to false.
  static void ResetForTests() { TimeAttackModeActive = EndlessMode = AggregateTime = Playing = false; }
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
