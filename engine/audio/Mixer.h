#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <chrono>
#include <condition_variable>

#include "engine/audio/PcmData.h"
#include "engine/audio/StreamPlayback.h"

namespace engine::audio {

// The software mixer behind every backend. Each sound source owns one channel:
// a main voice (its clip, which may loop and can be paused, sought and
// restarted) plus any number of one-shot voices layered on top. Volume and
// pitch belong to the channel and apply to all its voices, also those already
// sounding. Pitch resamples (linear interpolation), so it changes speed and
// length together, as on tape.
//
// The output is interleaved stereo float at OutputRate(). A backend pulls it
// with Mix(): the device's callback thread does for real output, the null
// backend does from the frame loop, so voices advance and end the same way
// with or without a sound card. All members are thread-safe.
//
// A channel's main voice may instead play a stream (SetStream): decoded
// ahead into the stream's own bounded buffer by RefillStreams(), which the
// stream worker's thread calls, or the null backend before each mix. The
// mixer only reads that buffer.
//
// Voices that were sounding when their channel stops, changes its clip or is
// destroyed are not cut mid-wave (a click): they play on for kStopFadeSeconds
// while their gain falls linearly to zero. They are the channel's no longer:
// it reports itself stopped at once.
class Mixer {
 public:
  using ChannelId = uint32_t;
  static constexpr int kOutputChannels = 2;
  static constexpr int kDefaultRate = 48000;
  static constexpr float kMaxPitch = 3.0f;
  static constexpr float kStopFadeSeconds = 0.005f;

  explicit Mixer(int outputRate = kDefaultRate);
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  int OutputRate() const { return outputRate_; }

  ChannelId CreateChannel();
  // Ends the channel and all its voices. Unknown ids are ignored here and below.
  void DestroyChannel(ChannelId id);
  std::size_t ChannelCount() const;

  // Sets the main voice's clip; a sounding main voice stops, time goes to 0.
  void SetClip(ChannelId id, PcmPtr clip);
  // Sets the main voice to play `stream` (null: no clip), like SetClip.
  void SetStream(ChannelId id, StreamPtr stream);
  // Volume in [0, 1] (NaN counts as 0); pitch in [0, kMaxPitch].
  void SetVolume(ChannelId id, float volume);
  void SetPitch(ChannelId id, float pitch);
  void SetLoop(ChannelId id, bool loop);

  // Starts the clip: from the sought position when the main voice was idle,
  // from the start when it was playing; a paused channel resumes (UnPause).
  void Play(ChannelId id);
  // Stops the main voice and every one-shot voice; time goes to 0.
  void Stop(ChannelId id);
  // Holds / resumes every voice of the channel where it is.
  void Pause(ChannelId id);
  void UnPause(ChannelId id);
  // Adds a voice playing `clip` once at the channel's volume times volumeScale.
  void PlayOneShot(ChannelId id, PcmPtr clip, float volumeScale);

  // True while the main voice or a one-shot voice sounds (paused ones do not).
  bool IsPlaying(ChannelId id) const;
  // One-shot voices still sounding or paused.
  std::size_t OneShotCount(ChannelId id) const;
  // The main voice's position in sample frames of its clip.
  int64_t TimeSamples(ChannelId id) const;
  // Seeks the main voice; clamped to the clip (0 .. frames - 1).
  void SetTimeSamples(ChannelId id, int64_t samples);

  // The listener's volume, scaling the whole output; [0, 1].
  void SetMasterVolume(float volume);
  float MasterVolume() const;

  // Writes `frames` stereo frames to out (overwriting it) and advances every
  // sounding voice by that much output time.
  void Mix(float* out, std::size_t frames);
  // Output frames mixed so far.
  uint64_t FramesMixed() const;

  // Decodes ahead every stream of a channel that has room in its buffer or
  // waits for a seek. Never called on the audio callback.
  void RefillStreams();
  // Whether a stream has work for RefillStreams.
  bool StreamsWantRefill() const;
  // Wakes a thread in WaitForStreamWork (a stream was set, started or sought).
  void WakeStreams();
  // Waits up to `timeout` for WakeStreams.
  void WaitForStreamWork(std::chrono::milliseconds timeout);

 private:
  struct Voice {
    PcmPtr pcm;
    double position = 0.0;  // in frames of pcm
    float gain = 1.0f;      // one-shot volume scale
    bool active = false;
    bool paused = false;
  };
  struct Channel {
    float volume = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    PcmPtr clip;
    StreamPtr stream;  // instead of clip
    Voice main;
    std::vector<Voice> oneShots;
  };

  // A voice let go by its channel, fading out under the channel's last settings.
  struct Fade {
    Voice voice;
    float gain = 1.0f;
    float pitch = 1.0f;
    bool loop = false;
    int remaining = 0;  // output frames until silence
  };

  Channel* Find(ChannelId id);
  const Channel* Find(ChannelId id) const;
  // Moves a sounding main voice to the fading ones (a stream's next frames).
  void FadeMain(Channel& c);
  // Moves the channel's sounding voices (main and one-shots) to the fading ones.
  void FadeOut(Channel& c, bool withMain);
  // Mixes one voice into out; returns false once it has ended. With `fade`, the
  // gain falls to zero over fade->remaining frames out of fadeFrames_.
  bool MixVoice(Voice& voice, float gain, float pitch, bool loop, float* out, std::size_t frames,
                int* fade = nullptr) const;

  const int outputRate_;
  const int fadeFrames_;
  mutable std::mutex mutex_;
  std::vector<Fade> fading_;
  std::unordered_map<ChannelId, Channel> channels_;
  ChannelId nextId_ = 1;
  float master_ = 1.0f;
  uint64_t framesMixed_ = 0;

  std::mutex wakeMutex_;
  std::condition_variable wake_;
  bool woken_ = false;
};

}  // namespace engine::audio
