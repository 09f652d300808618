#pragma once
// Input controller of the time-attack screen: changing, restarting and selecting the level, showing
// the leaderboard. Built from assets/input/TimeAttackController.json (map "TimeAttack"); the
// registry keeps the one instance everyone shares.
#include "game/input/InputController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class TimeAttackController;

// The "TimeAttack" map of a TimeAttackController: a small value that refers to its controller only.
class TimeAttackActions {
 public:
  explicit TimeAttackActions(TimeAttackController& controller) : controller_(&controller) {}

  engine::InputAction& PreviousLevel() const;
  engine::InputAction& NextLevel() const;
  engine::InputAction& QuickRestart() const;
  engine::InputAction& ShowLeaderboard() const;
  engine::InputAction& SelectLevel() const;

  void Enable() const;
  void Disable() const;
  bool Enabled() const;
  engine::InputActionMap& Get() const;
  operator engine::InputActionMap&() const { return Get(); }
  TimeAttackController& Controller() const { return *controller_; }

 private:
  TimeAttackController* controller_;
};

class TimeAttackController : public InputController {
 public:
  static constexpr const char* kAssetName = "TimeAttackController";
  static constexpr const char* kMapName = "TimeAttack";

  TimeAttackController();
  TimeAttackActions TimeAttackMap() { return TimeAttackActions(*this); }
  // Every map of the asset at once.
  void Enable();
  void Disable();

 private:
  friend class TimeAttackActions;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
