/*
 * Makes sound clips and moves them between their load states. File clips, streamed or not, keep a
 * path and are filled by LoadAudioData, while clips made from samples have no path and start out
 * loaded. The empty path is therefore what tells loading and unloading that there is no file to go
 * back to.
 */
#include "engine/audio/AudioClip.h"

#include <filesystem>
#include <stdexcept>

#include "engine/audio/AudioFileDecoder.h"

namespace engine {

std::shared_ptr<AudioClip> AudioClip::FromFile(const std::string& path, bool preload) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->path_ = path;
  clip->name_ = std::filesystem::path(path).stem().string();
  if (preload) clip->LoadAudioData();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::Streamed(const std::string& path) {
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->path_ = path;
  clip->name_ = std::filesystem::path(path).stem().string();
  clip->streamed_ = true;
  clip->LoadAudioData();
  return clip;
}

std::shared_ptr<AudioClip> AudioClip::FromPcm(std::string name, int channels, int frequency,
                                              std::vector<float> samples) {
  if (channels != 1 && channels != 2) throw std::invalid_argument("AudioClip: channels must be 1 or 2");
  if (frequency <= 0) throw std::invalid_argument("AudioClip: frequency must be positive");
  std::shared_ptr<AudioClip> clip(new AudioClip());
  clip->name_ = std::move(name);
  auto pcm = std::make_shared<audio::PcmData>();
  pcm->channels = channels;
  pcm->frequency = frequency;
  pcm->samples = std::move(samples);
  // For example, five stereo samples hold two whole frames, so four samples are kept.
  pcm->samples.resize(pcm->Frames() * static_cast<std::size_t>(channels));  // drop a partial last frame
  clip->pcm_ = std::move(pcm);
  clip->state_ = LoadState::Loaded;
  return clip;
}

bool AudioClip::LoadAudioData() {
  if (state_ == LoadState::Loaded) return true;
  // The loaded test above has already let sample clips through, so this stops only a file clip
  // whose path is empty.
  if (path_.empty()) return false;  // PCM clips are always loaded
  state_ = LoadState::Loading;
  if (streamed_) {
    std::string error;
    audio::StreamInfo info;
    if (!audio::ProbeAudioStream(path_, info, error)) {
      error_ = std::move(error);
      // Clearing the format makes channels, frequency and length read as zero for a failed stream.
      stream_ = {};
      state_ = LoadState::Failed;
      return false;
    }
    error_.clear();
    stream_ = info;
    state_ = LoadState::Loaded;
    return true;
  }
  // Decoding fills a new object, so voices that share an earlier one are not disturbed.
  auto pcm = std::make_shared<audio::PcmData>();
  std::string error;
  if (!audio::DecodeAudioFile(path_, *pcm, error)) {
    error_ = std::move(error);
    state_ = LoadState::Failed;
    return false;
  }
  error_.clear();
  pcm_ = std::move(pcm);
  state_ = LoadState::Loaded;
  return true;
}

void AudioClip::UnloadAudioData() {
  // A clip without a path could not be loaded again, and a streamed one holds no decoded data to
  // drop.
  if (path_.empty() || streamed_) return;
  pcm_.reset();
  state_ = LoadState::Unloaded;
}

float AudioClip::Length() const {
  const int rate = Frequency();
  if (rate <= 0) return 0.0f;
  // The division is done in double because a float counts exactly only up to 16777216 frames,
  // about 5.8 minutes at 48 kHz.
  return static_cast<float>(static_cast<double>(Samples()) / rate);
}

}  // namespace engine
