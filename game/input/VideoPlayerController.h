#pragma once
// Input controller of the desktop's video player: play and pause, skip, full screen and repeat.
// Built from assets/input/VideoPlayerController.json (map "Player"); the registry keeps the one
// instance everyone shares.
#include "game/input/InputController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class VideoPlayerController;

// The "Player" map of a VideoPlayerController: a small value that refers to its controller only.
class PlayerActions {
 public:
  explicit PlayerActions(VideoPlayerController& controller) : controller_(&controller) {}

  engine::InputAction& PlayPause() const;
  engine::InputAction& SkipPrevious() const;
  engine::InputAction& SkipNext() const;
  engine::InputAction& Fullscreen() const;
  engine::InputAction& Repeat() const;

  void Enable() const;
  void Disable() const;
  bool Enabled() const;
  engine::InputActionMap& Get() const;
  operator engine::InputActionMap&() const { return Get(); }
  VideoPlayerController& Controller() const { return *controller_; }

 private:
  VideoPlayerController* controller_;
};

class VideoPlayerController : public InputController {
 public:
  static constexpr const char* kAssetName = "VideoPlayerController";
  static constexpr const char* kMapName = "Player";

  VideoPlayerController();
  PlayerActions PlayerMap() { return PlayerActions(*this); }

 private:
  friend class PlayerActions;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
