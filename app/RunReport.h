#pragma once
// Figures of one headless run, printed at exit as one JSON line (--report):
//   "distance"      horizontal distance of the player's centre of mass at exit from where it
//                   was when the scene had loaded, in metres (0 without a puppet)
//   "maxDistance"   the largest such distance during the run
//   "forward"       the exit's displacement along the puppet's facing at the start
//   "failed"        whether the puppet failed at any time
//   "terminations"  how many times the task was terminated
//   "passed"        whether the task was passed (true/false)
//   "passes"        how many times the task was passed
//   "falls"         how many times the puppet fell (any walker: the player's, the menu's, the bench)
//   "finite"        every body part's position and velocity were finite after every step
//   "health"        the player's puppet's health at exit (null without one)
//   "cuts"          joints of the puppet that broke (each part's cut once)
//   "maxBloodParticles"  the most live particles on the fluid layer in any frame
//   "steps"         physics steps taken
//   "frames", "seconds"  frames run and simulated seconds
// with a task (--task):
//   "taskCode"      its code
//   "taskTime"      the task time at the pass, as stored; else at the end
// with time attack (--time-attack):
//   "taskCode", "taskTime"  the loaded task at the end, its time at the last pass (else now)
//   "bestTime"      that task's personal best in the hidden slot (null without one)
//   "levelsCompleted"  the evaluation levels passed, as the hidden slot keeps the count
//   "scores"        the local player's score on each leaderboard they have one on, board to score
// and with a save slot (--slot):
//   "slot"          its key
//   "slotLoaded"    whether a stored record of it was loaded at the start
//   "playTime"      the slot's play time as saved at the end, in seconds
//   "saveStatus"    "ok", or what failed in writing the save file
// and on the desktop (the Game scene entered through --slot):
//   "taskCode"      the loaded task's code at the end
//   "bestTimes"     the slot's best times, task code to seconds (app/DesktopReport.h)
// and with the drag tool in the scene: "grabs", "dragTravel", "maxBodySpeed" (app/SandboxReport.h)
// and with a settings page in the scene:
//   "settings"      the settings in effect at exit (app/SettingsReport.h)
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "app/SandboxReport.h"
#include "engine/core/Object.h"
#include "engine/math/Math.h"

namespace Varnholt::Strideon::Gameplay {
class GameAgentLocomotion;
class MenuAgentLocomotion;
}
namespace Varnholt::Strideon::Physics {
class PuppetBodyParts;
}
namespace Varnholt::Testing {
class Balance;
}

namespace strideon::app {

class RunReport {
 public:
  // Finds the player's puppet (or, without one, the menu walker or the bench) and task manager in the loaded scene and starts counting.
  RunReport();
  ~RunReport();
  RunReport(const RunReport&) = delete;
  RunReport& operator=(const RunReport&) = delete;

  // Once per frame, after it ran.
  void AfterFrame(double seconds);
  std::string Json(long frames, double seconds) const;
  void SetSlot(const std::string& key, bool loaded, float playTime, const std::string& status);
  void SetTask(const std::string& code, float taskTime);
  void SetTimeAttack(float bestTime, int levelsCompleted, const std::vector<std::pair<std::string, int64_t>>& scores);
  void SetDesktop(const std::string& fields) { desktopFields_ = fields; }
  // Whether every figure is a number; a run whose figures are not prints no report and fails.
  bool Finite(double seconds) const;

  int Steps() const { return steps_; }
  int Terminations() const { return terminations_; }
  bool Failed() const { return failed_; }

 private:
  bool CentreOfMass(engine::Vec3& out) const;
  // ", \"health\": N" for a puppet with health, else nothing.
  std::string HealthText() const;
  void Attach();
  Varnholt::Strideon::Physics::PuppetBodyParts* Parts() const;
  void CheckFinite();

  engine::Ref<Varnholt::Strideon::Gameplay::GameAgentLocomotion> loco_;
  engine::Ref<Varnholt::Strideon::Gameplay::MenuAgentLocomotion> menu_;
  engine::Ref<Varnholt::Testing::Balance> bench_;
  bool benchFailed_ = false;
  engine::Ref<Varnholt::Strideon::Physics::PuppetBodyParts> parts_;
  int falls_ = 0;
  int cuts_ = 0;
  int maxBlood_ = 0;
  bool finite_ = true;
  bool attached_ = false;
  bool haveStart_ = false;
  engine::Vec3 start_{0.0f};
  engine::Vec3 facing_{0.0f, 0.0f, 1.0f};
  float maxDistance_ = 0.0f;
  int steps_ = 0;
  int terminations_ = 0;
  int passes_ = 0;
  bool failed_ = false;
  std::string slotFields_;
  std::string desktopFields_;
  std::string taskFields_;
  std::string timeAttackFields_;
  SandboxReport sandbox_;
};

}  // namespace strideon::app
