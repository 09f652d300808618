#pragma once
// Input controller of the agent camera: turning left and right, and aligning behind the puppet.
// Built from assets/input/CameraController.json (map "Camera"); the registry keeps the one instance
// everyone shares.
#include "game/input/InputController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class CameraController;

// The "Camera" map of a CameraController: a small value that refers to its controller only.
class CameraActions {
 public:
  explicit CameraActions(CameraController& controller) : controller_(&controller) {}

  engine::InputAction& RotateLeft() const;
  engine::InputAction& RotateRight() const;
  engine::InputAction& AlignCamera() const;

  void Enable() const;
  void Disable() const;
  bool Enabled() const;
  engine::InputActionMap& Get() const;
  operator engine::InputActionMap&() const { return Get(); }
  CameraController& Controller() const { return *controller_; }

 private:
  CameraController* controller_;
};

class CameraController : public InputController {
 public:
  static constexpr const char* kAssetName = "CameraController";
  static constexpr const char* kMapName = "Camera";

  CameraController();
  CameraActions CameraMap() { return CameraActions(*this); }

 private:
  friend class CameraActions;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
