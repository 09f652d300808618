#pragma once

#include <cstdint>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/Mixer.h"

namespace engine::audio {

// Output for runs without a sound device: each frame it mixes as much sound as
// the frame's real time step covers and throws it away, so sources play, loop
// and end on the same schedule as with a device. It remembers the loudest
// sample of the last update, which tests use to hear what was played.
// Streams are refilled synchronously before each block, so a headless run
// never underruns and plays the same frames every time.
class NullAudioBackend final : public IAudioBackend {
 public:
  explicit NullAudioBackend(Mixer& mixer) : mixer_(mixer) {}
  const char* Name() const override { return "null"; }
  void Update(double unscaledDeltaTime) override;

  float LastPeak() const { return lastPeak_; }

 private:
  Mixer& mixer_;
  double pending_ = 0.0;  // output frames owed but not yet mixed (fraction)
  std::vector<float> scratch_;
  float lastPeak_ = 0.0f;
};

}  // namespace engine::audio
