#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"

namespace engine::audio {

// The process's sound output: one mixer and the backend that plays it. Starts
// on the null backend, so code runs the same without a sound device.
class Audio {
 public:
  static Mixer& GetMixer();
  static IAudioBackend& Backend();

  static void UseNullBackend();
  // Switches to SDL2_mixer output; when no device opens it stays on (or goes
  // back to) the null backend and returns false with `error` set.
  static bool UseSdlMixerBackend(std::string* error = nullptr, const char* driver = nullptr);
  static void SetBackend(std::unique_ptr<IAudioBackend> backend);

  // Once a frame, with the frame's real time step.
  static void Update(double unscaledDeltaTime);

  // The listener's volume, scaling all output; [0, 1].
  static float ListenerVolume() { return GetMixer().MasterVolume(); }
  static void SetListenerVolume(float volume) { GetMixer().SetMasterVolume(volume); }
};

}  // namespace engine::audio
