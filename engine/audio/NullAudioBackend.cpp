/*
 * Turns elapsed time into whole output frames, then decodes, mixes and measures them block by
 * block on the calling thread.
 */
#include "engine/audio/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

void NullAudioBackend::Update(double unscaledDeltaTime) {
  lastPeak_ = 0.0f;
  // Written as a negated comparison so that NaN is turned away too.
  if (!(unscaledDeltaTime > 0.0) || !std::isfinite(unscaledDeltaTime)) return;
  pending_ += unscaledDeltaTime * mixer_.OutputRate();
  auto frames = static_cast<std::size_t>(pending_);
  // The fraction carries over: 484.8 frames owed mixes 484 and leaves 0.8 for the next update.
  pending_ -= static_cast<double>(frames);
  constexpr std::size_t kBlock = 1024;
  scratch_.resize(kBlock * Mixer::kOutputChannels);
  while (frames > 0) {
    const std::size_t n = std::min(frames, kBlock);
    mixer_.RefillStreams();  // no worker here: streams decode on this thread, ahead of each block
    mixer_.Mix(scratch_.data(), n);
    for (std::size_t i = 0; i < n * Mixer::kOutputChannels; ++i) lastPeak_ = std::max(lastPeak_, std::abs(scratch_[i]));
    frames -= n;
  }
}

}  // namespace engine::audio
