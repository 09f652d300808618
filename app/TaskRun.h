#pragma once
// One task of the loaded scene's list played from the command line (--task CODE): every
// task is open for the run (not stored, so reloads stay on it), the task is loaded once
// the manager is live, and the run ends (headless) with its first pass or termination.
// In a window a pass loads the next task (the next level) 2 s later.
// --endless LEVEL plays a generated evaluation level the same way.
//
// Without either (a run of a scene holding the task list but no game screen) it follows the
// list as the slot has it open: once a live manager has loaded nothing, it loads the first
// task; a window moves on after a pass. A scene with the game screen (the bare start's) plays
// its list itself, and the run leaves it alone.
#include <memory>
#include <string>

#include "engine/core/Object.h"

namespace Varnholt::Strideon::Gameplay::Managers {
class TaskManager;
}

namespace strideon::app {

class EndlessLevels;

class TaskRun {
 public:
  // False, with `error` listing the codes, when the scene has no task of that code.
  bool Begin(const std::string& code, std::string& error);
  // The evaluation level `level` of the endless mode instead (time attack's endless mode on,
  // at least level + 1 levels open); false when the scene has no endless entry.
  bool BeginEndless(long level, std::string& error);
  // Follows whichever scene's task list comes up; never ends the run.
  void BeginList();
  TaskRun();
  ~TaskRun();
  // Once per frame, after it ran, with the run's seconds.
  void AfterFrame(double seconds, bool headless);
  // The first attempt has ended (a pass or a termination).
  bool Ended() const { return ended_ && !list_; }
  bool Passed() const { return passed_; }
  // The task time at the pass (as stored), else now.
  float TaskTime() const;
  const std::string& Code() const { return code_; }

 private:
  void Subscribe();
  std::string code_;
  int id_ = -1;
  bool endless_ = false;
  bool loaded_ = false;
  bool ended_ = false;
  bool passed_ = false;
  float passTime_ = 0.0f;
  double nextAt_ = -1.0;
  std::unique_ptr<EndlessLevels> levels_;
  bool list_ = false;
  bool screenPlaysList_ = false;
  engine::Ref<Varnholt::Strideon::Gameplay::Managers::TaskManager> manager_;
};

}  // namespace strideon::app
