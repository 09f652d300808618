#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace engine::audio {

// Decoded sound: interleaved 32-bit float samples in [-1, 1].
struct PcmData {
  int channels = 0;   // 1 (mono) or 2 (stereo)
  int frequency = 0;  // sample frames per second
  std::vector<float> samples;

  // Length in sample frames (one frame holds one sample per channel).
  std::size_t Frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
};

// Sounding voices share the data read-only, so a clip may be unloaded while
// its sound is still playing.
using PcmPtr = std::shared_ptr<const PcmData>;

}  // namespace engine::audio
