#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioStreamDecoder.h"
#include "engine/audio/PcmData.h"

namespace engine {

// A sound asset: a file decoded to PCM, PCM made in code, or a streamed file
// (long music), which is never decoded whole: each source that plays it
// decodes its own bounded buffer ahead (StreamPlayback). Clips are shared
// (std::shared_ptr) between the sources that play them.
class AudioClip {
 public:
  enum class LoadState { Unloaded, Loading, Loaded, Failed };

  // A clip read from a file; its name is the file name without folder and
  // extension. With preload the data is decoded at once, otherwise on the
  // first LoadAudioData() (playing a clip loads it too).
  static std::shared_ptr<AudioClip> FromFile(const std::string& path, bool preload = true);
  // A streamed clip of a file: only its header is read here (format and
  // exact length); a file that does not open leaves it Failed. It plays as a
  // source's clip, not as a one-shot (which needs whole PCM: nothing sounds).
  static std::shared_ptr<AudioClip> Streamed(const std::string& path);
  // A clip from interleaved float samples (channels 1 or 2).
  static std::shared_ptr<AudioClip> FromPcm(std::string name, int channels, int frequency, std::vector<float> samples);

  const std::string& Name() const { return name_; }
  const std::string& Path() const { return path_; }

  // Decodes the file if that has not happened; true when the data is there.
  // A file that cannot be decoded leaves the clip Failed (see Error()), and a
  // later call tries again.
  bool LoadAudioData();
  // Drops the decoded data of a file clip (voices still sounding keep theirs).
  void UnloadAudioData();
  LoadState GetLoadState() const { return state_; }
  const std::string& Error() const { return error_; }

  bool IsStreamed() const { return streamed_; }
  // The streamed file's format; zeros for other clips or a failed file.
  const audio::StreamInfo& StreamFormat() const { return stream_; }

  // Format and length; 0 while the data is not loaded.
  int Channels() const { return streamed_ ? stream_.channels : pcm_ ? pcm_->channels : 0; }
  int Frequency() const { return streamed_ ? stream_.frequency : pcm_ ? pcm_->frequency : 0; }
  // Length in samples per channel (sample frames).
  int64_t Samples() const {
    return streamed_ ? stream_.frames : pcm_ ? static_cast<int64_t>(pcm_->Frames()) : 0;
  }
  // Length in seconds.
  float Length() const;

  // The decoded data, or null while not loaded (always for a streamed clip).
  const audio::PcmPtr& Pcm() const { return pcm_; }

 private:
  AudioClip() = default;

  std::string name_;
  std::string path_;
  LoadState state_ = LoadState::Unloaded;
  std::string error_;
  audio::PcmPtr pcm_;
  bool streamed_ = false;
  audio::StreamInfo stream_;
};

}  // namespace engine
