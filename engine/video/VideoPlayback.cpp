/*
 * Runs a clock that Update moves forward and shows the pictures that have come due on it. Play
 * prepares the file if needed, then Update adds the time step, lets PresentDue catch the decoder
 * up, and decides on end or loop. PresentDue and Restart share the pending picture, the end flag
 * and the picture index, which must be reset together whenever the decoder opens or rewinds.
 * Errors go through Fail, which leaves the player stopped and unprepared, so a later Play opens
 * the file again.
 */
#include "engine/video/VideoPlayback.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/Audio.h"

namespace engine::video {
namespace {

VideoPlayback::Mode& DefaultModeStorage() {
  static VideoPlayback::Mode mode = VideoPlayback::Mode::TimeOnly;
  return mode;
}

// A picture counts as due a hair early, so rounding in its timestamp does not
// hold it back a whole frame.
constexpr double kDueSlack = 1e-6;

}  // namespace

VideoPlayback::Mode VideoPlayback::DefaultMode() { return DefaultModeStorage(); }

void VideoPlayback::SetDefaultMode(Mode mode) { DefaultModeStorage() = mode; }

VideoPlayback::VideoPlayback(Mode mode, audio::Mixer* mixer)
    : mode_(mode), mixer_(mixer ? *mixer : audio::Audio::GetMixer()) {}

VideoPlayback::~VideoPlayback() = default;

// Stop comes first because it may set needRewind_, which a newly set file must not inherit.
// imageCounter_ is not reset, so a reader comparing counters still notices the new file's first
// picture.
void VideoPlayback::SetPath(std::string path) {
  Stop();
  path_ = std::move(path);
  prepared_ = false;
  needRewind_ = false;
  decoder_.Close();
  sound_.reset();
  info_ = VideoInfo{};
  image_ = VideoImage{};
  havePending_ = false;
  decoderEnded_ = false;
  frameIndex_ = -1;
}

bool VideoPlayback::Prepare() {
  if (prepared_) return true;
  std::string error;
  if (path_.empty()) {
    Fail("no video file set");
    return false;
  }
  if (mode_ == Mode::Decode) {
    if (!decoder_.Open(path_, error)) {
      Fail(error);
      return false;
    }
    info_ = decoder_.Info();
    havePending_ = false;
    decoderEnded_ = false;
    frameIndex_ = -1;
    if (!PresentDue(0.0)) return false;
    if (info_.hasAudio) {
      // The whole sound track is decoded up front: intros and cut scenes are
      // short. A track that does not decode leaves the video silent.
      auto clip = AudioClip::FromFile(path_);
      if (clip->GetLoadState() == AudioClip::LoadState::Loaded) {
        sound_ = std::make_unique<audio::Source>(mixer_);
        sound_->SetClip(std::move(clip));
        // The volume may have been set before the source existed, so the stored value is applied
        // here.
        sound_->SetVolume(audioVolume_);
      }
    }
  } else {
    if (!VideoDecoder::Probe(path_, info_, error)) {
      Fail(error);
      return false;
    }
    // Without pictures the length is the only sign of the end. The negated test also turns away
    // NaN.
    if (!(info_.duration > 0.0)) {
      Fail("'" + path_ + "' does not state its length");
      return false;
    }
  }
  prepared_ = true;
  needRewind_ = false;
  return true;
}

// The state is settled before onError runs, so a handler sees a stopped player. The path is kept
// for another try.
void VideoPlayback::Fail(const std::string& error) {
  state_ = State::Stopped;
  time_ = 0.0;
  prepared_ = false;
  decoder_.Close();
  sound_.reset();
  if (onError) onError(error);
}

bool VideoPlayback::PresentDue(double t) {
  bool presented = false;
  while (!decoderEnded_) {
    if (!havePending_) {
      std::string error;
      const auto result = decoder_.DecodeNext(pendingTime_, error);
      if (result == VideoDecoder::Result::End) {
        decoderEnded_ = true;
        break;
      }
      if (result == VideoDecoder::Result::Error) {
        Fail(error);
        return false;
      }
      havePending_ = true;
    }
    // The first picture is shown whatever its time. With pictures at 0, 0.04 and 0.08, t = 0.05
    // accepts two and leaves 0.08 pending for a later call.
    if (frameIndex_ >= 0 && pendingTime_ > t + kDueSlack) break;
    decoder_.AcceptPending();  // only the last due picture is converted
    havePending_ = false;
    ++frameIndex_;
    presented = true;
  }
  if (presented && decoder_.ConvertCurrent(image_)) ++imageCounter_;
  return true;
}

// Does not touch state_ or the sound; the callers see to both.
bool VideoPlayback::Restart() {
  time_ = 0.0;
  needRewind_ = false;
  if (mode_ != Mode::Decode) return true;
  std::string error;
  if (!decoder_.Rewind(error)) {
    Fail(error);
    return false;
  }
  havePending_ = false;
  decoderEnded_ = false;
  frameIndex_ = -1;
  return PresentDue(0.0);
}

void VideoPlayback::StartSound() {
  if (!sound_) return;
  sound_->Stop();
  sound_->SetTime(static_cast<float>(time_));
  sound_->Play();
}

void VideoPlayback::Play() {
  if (state_ == State::Playing) return;
  // Resuming must not go through StartSound, which would seek the source.
  if (state_ == State::Paused) {
    state_ = State::Playing;
    if (sound_) sound_->UnPause();
    return;
  }
  if (!Prepare()) return;
  if ((state_ == State::Ended || needRewind_) && !Restart()) return;
  state_ = State::Playing;
  StartSound();
}

void VideoPlayback::Pause() {
  if (state_ != State::Playing) return;
  state_ = State::Paused;
  if (sound_) sound_->Pause();
}

// The rewind waits for the next Play, and the last picture stays in image_. A player already
// stopped at 0 returns early, so a freshly prepared file is not rewound needlessly.
void VideoPlayback::Stop() {
  if (state_ == State::Stopped && time_ == 0.0) return;
  state_ = State::Stopped;
  time_ = 0.0;
  needRewind_ = true;
  if (sound_) sound_->Stop();
}

void VideoPlayback::Update(double deltaTime) {
  if (state_ != State::Playing) return;
  if (deltaTime > 0.0 && std::isfinite(deltaTime)) time_ += deltaTime;
  if (mode_ == Mode::Decode && !PresentDue(time_)) return;
  const bool atEnd = info_.duration > 0.0 ? time_ >= info_.duration : decoderEnded_;
  if (!atEnd) return;
  if (looping_) {
    // Taken before Restart zeroes time_. With a length of 10, a time of 10.02 goes on at 0.02, so
    // loops do not drift.
    const double over = info_.duration > 0.0 ? std::fmod(time_, info_.duration) : 0.0;
    if (!Restart()) return;
    time_ = over;
    if (mode_ == Mode::Decode && !PresentDue(time_)) return;
    StartSound();
  } else {
    if (info_.duration > 0.0) time_ = info_.duration;
    state_ = State::Ended;
    if (sound_) sound_->Stop();
  }
  // Raised last, when the state is final, so a handler may call Play or Stop.
  if (onEnd) onEnd();
}

int64_t VideoPlayback::FrameIndex() const {
  if (mode_ == Mode::Decode) return frameIndex_;
  if (!prepared_ || info_.frameRate <= 0.0) return -1;
  // At 30 frames per second a time of 1.0 gives 30, which a frameCount of 30 clamps to 29.
  const auto index = static_cast<int64_t>(std::floor(time_ * info_.frameRate + kDueSlack));
  return std::clamp<int64_t>(index, 0, std::max<int64_t>(info_.frameCount - 1, 0));
}

void VideoPlayback::SetAudioVolume(float volume) {
  // NaN would pass through clamp unchanged, so it becomes silence first.
  audioVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  if (sound_) sound_->SetVolume(audioVolume_);
}

}  // namespace engine::video
