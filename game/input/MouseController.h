#pragma once
// Input controller of the gamepad-driven mouse: moving the cursor and clicking. Built from
// assets/input/MouseController.json (map "Mouse"); the registry keeps the one instance everyone
// shares.
#include "game/input/InputController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class MouseController;

// The "Mouse" map of a MouseController: a small value that refers to its controller only.
class MouseActions {
 public:
  explicit MouseActions(MouseController& controller) : controller_(&controller) {}

  engine::InputAction& MoveCursor() const;
  engine::InputAction& CursorClick() const;

  void Enable() const;
  void Disable() const;
  bool Enabled() const;
  engine::InputActionMap& Get() const;
  operator engine::InputActionMap&() const { return Get(); }
  MouseController& Controller() const { return *controller_; }

 private:
  MouseController* controller_;
};

class MouseController : public InputController {
 public:
  static constexpr const char* kAssetName = "MouseController";
  static constexpr const char* kMapName = "Mouse";

  MouseController();
  MouseActions MouseMap() { return MouseActions(*this); }

 private:
  friend class MouseActions;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
