#pragma once

#include <cstdint>
#include <memory>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"

namespace engine::audio {

// A sound source: one clip with volume, pitch and looping, plus one-shot
// voices layered over it. Owns a channel of a Mixer (by default the
// process's) for its lifetime.
class Source {
 public:
  explicit Source(Mixer& mixer);
  Source();
  ~Source();
  Source(const Source&) = delete;
  Source& operator=(const Source&) = delete;

  // Changing the clip stops the clip's voice (one-shots play on). A streamed
  // clip gets a playback of its own here, which decodes ahead off this thread.
  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::shared_ptr<AudioClip>& Clip() const { return clip_; }

  float Volume() const { return volume_; }
  void SetVolume(float volume);  // clamped to [0, 1]
  float Pitch() const { return pitch_; }
  void SetPitch(float pitch);    // clamped to [0, 3]; resamples
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);

  // Plays the clip (loading its data if needed): restarts it when it is
  // already playing, resumes it when paused, else starts at the sought time
  // (0 unless SetTimeSamples moved it). Without a loadable clip nothing plays.
  void Play();
  void Pause();
  void UnPause();
  // Stops the clip and every one-shot voice; time returns to 0.
  void Stop();
  // Plays `clip` once more over whatever already sounds, at the source's
  // volume times volumeScale and the source's pitch.
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

  // True while the clip or any one-shot voice is sounding (not when paused).
  bool IsPlaying() const;
  // Playback position of the clip in its own samples, and in seconds.
  int64_t TimeSamples() const;
  void SetTimeSamples(int64_t samples);
  float Time() const;
  void SetTime(float seconds);

  Mixer& GetMixer() const { return mixer_; }
  // The playback of a streamed clip, or null.
  const StreamPtr& Stream() const { return stream_; }
  // Frames of silence the stream played for want of decoded data.
  uint64_t Underruns() const { return stream_ ? stream_->Underruns() : 0; }

 private:
  // Loads the clip if needed and hands its data to the mixer; false without
  // a playable clip.
  bool Bind();

  Mixer& mixer_;
  Mixer::ChannelId channel_;
  std::shared_ptr<AudioClip> clip_;
  PcmPtr bound_;  // the clip data the mixer channel holds
  StreamPtr stream_;  // or the stream it plays
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
};

}  // namespace engine::audio
