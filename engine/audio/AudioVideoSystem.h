#pragma once

#include "engine/core/Runtime.h"

namespace engine {

// Ticks sound and video once a frame, at the start of the frame (before
// Start and Update hooks, so components see this frame's playback time):
// the audio backend advances by the frame's real time step, then every live
// VideoPlayer does. Audio and video components add it to the engine when
// they wake; Engine::Reset removes it again.
//
// The output follows the engine: a headless engine keeps the null audio
// backend and the players' time-only stand-in; otherwise the system opens
// SDL2_mixer (falling back to the null backend, with a warning, when no
// device opens) and players decode.
class AudioVideoSystem final : public ISystem {
 public:
  // Adds the system to the engine unless it is already there.
  static void Ensure();
  static bool Installed();

  void BeginFrame() override;
  // Closes the sound device and goes back to the null backend, listener
  // volume 1.
  void Shutdown() override;

 private:
  AudioVideoSystem() = default;
  bool installed_ = false;
  static AudioVideoSystem& Instance();
};

}  // namespace engine
