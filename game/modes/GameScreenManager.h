#pragma once
// The desktop's play flag: true while the simulation in the video-player window plays.
// The desktop itself (windows, task files, play controls) arrives with the game screen;
// until then the flag is set by SetPlay or by a ScenePlayState in scenes without a desktop.
// Main thread only.
namespace Varnholt::Strideon::Gameplay::Managers {

class GameScreenManager {
 public:
  static inline bool Playing = false;

  // Playing = `playing`, and the clock's RunUpdate and RunInputUpdate with it, so a
  // paused run stops every clock event and every physics step.
  static void SetPlay(bool playing);

  static void ResetForTests() { Playing = false; }
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
