#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Source.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

// A sound source on a scene object: its clip (a file under the assets
// folder), volume, pitch and looping, and one-shot voices over the clip.
// Serialized fields: "Clip" (path), "Volume", "Pitch", "Loop",
// "PlayOnAwake" (default false: a source plays when told to). Disabling the
// component stops it; playing a disabled one does nothing.
class AudioSource : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("AudioSource")

  void Visit(FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The clip named by the "Clip" field (loaded on first use), or the one set
  // in code; null without one.
  std::shared_ptr<AudioClip> Clip();
  void SetClip(std::shared_ptr<AudioClip> clip);
  const std::string& ClipPath() const { return clipPath_; }
  void SetClipPath(const std::string& path);

  float Volume() const { return source_.Volume(); }
  void SetVolume(float volume);
  float Pitch() const { return source_.Pitch(); }
  void SetPitch(float pitch);
  bool Loop() const { return loop_; }
  void SetLoop(bool loop);
  bool PlayOnAwake() const { return playOnAwake_; }
  void SetPlayOnAwake(bool play) { playOnAwake_ = play; }

  void Play();
  void Pause();
  void UnPause();
  void Stop();
  void PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);

  // True while the clip or any one-shot voice sounds.
  bool IsPlaying();
  int64_t TimeSamples();
  // Frames of silence a streamed clip played for want of decoded data.
  uint64_t StreamUnderruns() const { return source_.Underruns(); }
  void SetTimeSamples(int64_t samples);
  float Time();
  void SetTime(float seconds);

 private:
  // Brings the player in line with the serialized fields.
  void Sync();

  audio::Source source_;
  std::string clipPath_;
  std::string boundPath_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
  bool playOnAwake_ = false;
};

}  // namespace engine
