/*
 * Keeps a player, source_, in step with the component's serialized fields. Visit only exchanges
 * those fields, so Sync carries them to the player on waking and before playing, seeking or
 * handing out the clip. The volume and pitch setters write to the player at once and store back
 * the value it kept. Sync loads a clip only when clipPath_ differs from boundPath_, the path last
 * bound.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioVideoSystem.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/core/Log.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

STRIDEON_COMPONENT(AudioSource, "AudioSource");

void AudioSource::Visit(FieldVisitor& v) {
  v.Field("Clip", clipPath_);
  v.Field("Volume", volume_);
  v.Field("Pitch", pitch_);
  v.Field("Loop", loop_);
  v.Field("PlayOnAwake", playOnAwake_);
}

void AudioSource::Awake() {
  AudioVideoSystem::Ensure();
  Sync();
}

void AudioSource::OnEnable() {
  if (playOnAwake_) Play();
}

void AudioSource::OnDisable() { source_.Stop(); }

void AudioSource::OnDestroy() { source_.Stop(); }

void AudioSource::Sync() {
  if (clipPath_ != boundPath_) {
    // Recorded before loading, so a file that fails is not tried and warned about again on every
    // later Sync.
    boundPath_ = clipPath_;
    std::shared_ptr<AudioClip> clip;
    if (!clipPath_.empty()) {
      try {
        clip = audio::ClipLibrary::Get(clipPath_);
        if (clip->GetLoadState() == AudioClip::LoadState::Failed)
          Log::Warning("AudioSource on '" + Name() + "': " + clip->Error());
      } catch (const Error& e) {
        Log::Warning("AudioSource on '" + Name() + "': " + e.what());
      }
    }
    // An empty path or a thrown Error leaves the clip null here, which replaces the previous one;
    // a clip in the Failed state is still handed over.
    source_.SetClip(std::move(clip));
  }
  source_.SetVolume(volume_);
  source_.SetPitch(pitch_);
  source_.SetLoop(loop_);
  volume_ = source_.Volume();  // the clamped values are what is saved
  pitch_ = source_.Pitch();
}

std::shared_ptr<AudioClip> AudioSource::Clip() {
  Sync();
  return source_.Clip();
}

void AudioSource::SetClip(std::shared_ptr<AudioClip> clip) {
  // Both paths change together, so the next Sync sees no difference and keeps this clip. The path
  // is read before the move below empties the pointer.
  clipPath_ = boundPath_ = clip ? clip->Path() : std::string();
  source_.SetClip(std::move(clip));
}

void AudioSource::SetClipPath(const std::string& path) {
  clipPath_ = path;
  Sync();
}

void AudioSource::SetVolume(float volume) {
  source_.SetVolume(volume);
  volume_ = source_.Volume();
}

void AudioSource::SetPitch(float pitch) {
  source_.SetPitch(pitch);
  pitch_ = source_.Pitch();
}

void AudioSource::SetLoop(bool loop) {
  loop_ = loop;
  source_.SetLoop(loop);
}

void AudioSource::Play() {
  Sync();
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + Name() + "': cannot play while disabled");
    return;
  }
  source_.Play();
}

void AudioSource::Pause() { source_.Pause(); }

void AudioSource::UnPause() {
  if (IsActiveAndEnabled()) source_.UnPause();
}

void AudioSource::Stop() { source_.Stop(); }

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  Sync();
  if (!IsActiveAndEnabled()) {
    Log::Warning("AudioSource on '" + Name() + "': cannot play while disabled");
    return;
  }
  // Loading first lets a failure be reported with the clip's own error; a null clip skips this and
  // goes to the player as it is.
  if (clip && !clip->LoadAudioData()) {
    Log::Warning("AudioSource on '" + Name() + "': " + clip->Error());
    return;
  }
  source_.PlayOneShot(clip, volumeScale);
}

bool AudioSource::IsPlaying() { return source_.IsPlaying(); }

int64_t AudioSource::TimeSamples() { return source_.TimeSamples(); }

void AudioSource::SetTimeSamples(int64_t samples) {
  Sync();
  source_.SetTimeSamples(samples);
}

float AudioSource::Time() { return source_.Time(); }

void AudioSource::SetTime(float seconds) {
  Sync();
  source_.SetTime(seconds);
}

}  // namespace engine
