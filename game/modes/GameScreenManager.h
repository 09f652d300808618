#pragma once
// The desktop's play flag: true while the simulation in the video-player window plays.
// The desktop itself (windows, task files, play controls) arrives with the game screen;
// until then the flag is set by SetPlay or by a ScenePlayState in scenes without a desktop.
// Main thread only.
#include "engine/core/Event.h"

namespace Varnholt::Strideon::Gameplay::Managers {

class GameScreenManager {
 public:
  static inline bool Playing = false;

  // Playing = `playing`, and the clock's RunUpdate and RunInputUpdate with it, so a
  // paused run stops every clock event and every physics step.
  // Then raises OnPlayStateChanged with the new state.
  static void SetPlay(bool playing);

  // Raised by every SetPlay (the fans show their wind while the run plays).
  static inline engine::Event<bool> OnPlayStateChanged;

  static void ResetForTests() {
    Playing = false;
    OnPlayStateChanged.Clear();
  }
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
