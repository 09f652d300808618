/*
 * Binds one clip to one mixer channel and forwards playback calls to it. The clip's data may
 * arrive after SetClip, so Play and the seeks go through Bind, which loads it and hands the mixer
 * the PCM or stream it does not hold yet. Volume, pitch and loop are kept here as well for reading
 * back.
 */
#include "engine/audio/Source.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace engine::audio {

// A new channel's volume, pitch and loop match this class's defaults, so nothing is sent yet. The
// mixer must outlive the source, whose destructor calls it.
Source::Source(Mixer& mixer) : mixer_(mixer), channel_(mixer.CreateChannel()) {}

Source::Source() : Source(Audio::GetMixer()) {}

Source::~Source() { mixer_.DestroyChannel(channel_); }

void Source::SetClip(std::shared_ptr<AudioClip> clip) {
  clip_ = std::move(clip);
  stream_.reset();
  bound_.reset();
  if (clip_ && clip_->IsStreamed()) {
    if (clip_->GetLoadState() == AudioClip::LoadState::Loaded)
      stream_ = std::make_shared<StreamPlayback>(clip_->Path(), clip_->StreamFormat());
    mixer_.SetStream(channel_, stream_);
    return;
  }
  // May be null while the clip is not loaded; Bind then notices the difference later.
  bound_ = clip_ ? clip_->Pcm() : nullptr;
  mixer_.SetClip(channel_, bound_);
}

bool Source::Bind() {
  if (!clip_ || !clip_->LoadAudioData()) return false;
  if (clip_->IsStreamed()) {
    if (!stream_) {  // the file opened since the clip was set
      stream_ = std::make_shared<StreamPlayback>(clip_->Path(), clip_->StreamFormat());
      mixer_.SetStream(channel_, stream_);
    }
    return !stream_->Failed();
  }
  // Comparing pointers avoids a needless Mixer::SetClip, which would stop the voice and lose a
  // sought position.
  if (clip_->Pcm() != bound_) {  // loaded (or reloaded) since it was set
    bound_ = clip_->Pcm();
    mixer_.SetClip(channel_, bound_);
  }
  return true;
}

void Source::SetVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  mixer_.SetVolume(channel_, volume_);
}

void Source::SetPitch(float pitch) {
  pitch_ = std::isnan(pitch) ? 0.0f : std::clamp(pitch, 0.0f, Mixer::kMaxPitch);
  mixer_.SetPitch(channel_, pitch_);
}

void Source::SetLoop(bool loop) {
  loop_ = loop;
  mixer_.SetLoop(channel_, loop);
}

void Source::Play() {
  if (Bind()) mixer_.Play(channel_);
}

void Source::Pause() { mixer_.Pause(channel_); }

void Source::UnPause() { mixer_.UnPause(channel_); }

void Source::Stop() { mixer_.Stop(channel_); }

void Source::PlayOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
  if (!clip || !clip->LoadAudioData()) return;
  mixer_.PlayOneShot(channel_, clip->Pcm(), volumeScale);
}

bool Source::IsPlaying() const { return mixer_.IsPlaying(channel_); }

int64_t Source::TimeSamples() const { return mixer_.TimeSamples(channel_); }

void Source::SetTimeSamples(int64_t samples) {
  // Binding first matters, because handing over the data afterwards would reset the time to 0.
  if (Bind()) mixer_.SetTimeSamples(channel_, samples);
}

float Source::Time() const {
  const int rate = clip_ ? clip_->Frequency() : 0;
  return rate > 0 ? static_cast<float>(static_cast<double>(TimeSamples()) / rate) : 0.0f;
}

void Source::SetTime(float seconds) {
  // The clip gets its chance to load before its rate is read. At 44100 Hz, 0.5 s becomes sample
  // 22050.
  Bind();
  const int rate = clip_ ? clip_->Frequency() : 0;
  if (rate > 0 && std::isfinite(seconds)) SetTimeSamples(static_cast<int64_t>(std::floor(static_cast<double>(seconds) * rate)));
}

}  // namespace engine::audio
