#pragma once

namespace engine::audio {

// Where the mixer's output goes. A backend pulls samples from its Mixer, on
// the device's own clock or on the frame loop's.
class IAudioBackend {
 public:
  virtual ~IAudioBackend() = default;
  virtual const char* Name() const = 0;
  // Called once a frame with the frame's real (unscaled) time step.
  virtual void Update(double unscaledDeltaTime) = 0;
};

}  // namespace engine::audio
