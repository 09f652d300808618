#pragma once
// Input controller of the player's feet: a horizontal direction (stick or keys) and a lift (trigger
// or shift) per foot, and the single walk button. Built from assets/input/FeetController.json (map
// "Feet"); the registry keeps the one instance everyone shares.
#include "game/input/InputController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class FeetController;

// The "Feet" map of a FeetController: a small value that refers to its controller only.
class FeetActions {
 public:
  explicit FeetActions(FeetController& controller) : controller_(&controller) {}

  engine::InputAction& MoveLeftHorizontally() const;
  engine::InputAction& MoveLeftVertically() const;
  engine::InputAction& MoveRightHorizontally() const;
  engine::InputAction& MoveRightVertically() const;
  engine::InputAction& SingleButtonStep() const;

  void Enable() const;
  void Disable() const;
  bool Enabled() const;
  engine::InputActionMap& Get() const;
  operator engine::InputActionMap&() const { return Get(); }
  FeetController& Controller() const { return *controller_; }

 private:
  FeetController* controller_;
};

class FeetController : public InputController {
 public:
  static constexpr const char* kAssetName = "FeetController";
  static constexpr const char* kMapName = "Feet";

  FeetController();
  FeetActions FeetMap() { return FeetActions(*this); }

 private:
  friend class FeetActions;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
