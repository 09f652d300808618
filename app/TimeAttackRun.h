#pragma once
// Time attack started from the command line (--time-attack single|aggregate|endless), as the
// menu's Time Attack button starts it but without the menu: the variant's flags, the hidden
// slot "TimeAttack", the simulation and time attack's root on, time attack's Init. With
// --task CODE the single variant picks that row of the level list as a click would (every
// task open for the run, not stored); with --endless LEVEL the endless variant picks that
// level once its start has loaded its own (every level open for the run, not stored).
//
// Headless, the run presses what a player would to go on: single and endless end when the
// completion screen of the first pass shows; aggregate presses Next there and plays on until
// the run's frames or seconds; any variant ends with a termination, at the latest after 300 s.
// At the end the hidden slot is stored as when the window closes.
//
// Headless, it presses what the screens' buttons call (the level row, Next).
#include <memory>
#include <string>

namespace Varnholt::Strideon::Gameplay::Managers {
class TimeAttackManager;
}

namespace strideon::app {

class RunReport;

class TimeAttackRun {
 public:
  enum class Variant { Single, Aggregate, Endless };
  // "single", "aggregate" or "endless"; false for anything else.
  static bool ParseVariant(const std::string& text, Variant& out);

  // `level`: the evaluation level an endless run starts at (-1: where the last run left it).
  TimeAttackRun(Variant variant, std::string task, long level = -1)
      : variant_(variant), task_(std::move(task)), level_(level) {}
  ~TimeAttackRun();
  TimeAttackRun(const TimeAttackRun&) = delete;
  TimeAttackRun& operator=(const TimeAttackRun&) = delete;

  // After the scene loaded, before the first frame. False, with `error` set, when the scene
  // cannot play the variant (no task list, no endless levels, an unknown task code) or the
  // save data did not load.
  bool Begin(std::string& error);
  // Once per frame, after it ran.
  void AfterFrame(bool headless);
  bool Ended() const { return ended_; }
  // The run is over: the hidden slot is stored as when the window closes.
  void End();
  // The run's figures to the report, read after the saves drained.
  void Report(RunReport& report) const;

 private:
  Varnholt::Strideon::Gameplay::Managers::TimeAttackManager* Manager() const;

  Variant variant_;
  std::string task_;
  long level_;
  int taskId_ = -1;
  bool entered_ = false;
  bool selected_ = false;
  bool completing_ = false;
  bool ended_ = false;
  bool passed_ = false;
  bool havePass_ = false;
  float passTime_ = 0.0f;
};

}  // namespace strideon::app
