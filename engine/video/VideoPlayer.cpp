/*
 * Ties a scene component's fields to a VideoPlayback that is made on first use. Nearly all calls
 * go through Playback(), which first brings the path, looping and volume in line with the fields,
 * so a value written by Visit takes effect at the next call. Making the playback also enters the
 * component in a shared list, which All() hands out for ticking and the destructor leaves.
 */
#include "engine/video/VideoPlayer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioVideoSystem.h"
#include "engine/audio/MediaPath.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace engine {

STRIDEON_COMPONENT(VideoPlayer, "VideoPlayer");

namespace {

std::vector<VideoPlayer*>& Players() {
  static std::vector<VideoPlayer*> players;
  return players;
}

}  // namespace

// The list holds plain pointers, so a player must leave it before it dies. Nothing happens if it
// never joined.
VideoPlayer::~VideoPlayer() {
  auto& players = Players();
  players.erase(std::remove(players.begin(), players.end(), this), players.end());
}

// Returns a copy, so players joining or leaving do not disturb the caller's loop; its pointers are
// good only while those players live.
std::vector<VideoPlayer*> VideoPlayer::All() { return Players(); }

void VideoPlayer::Visit(FieldVisitor& v) {
  v.Field("Url", url_);
  v.Field("PlayOnAwake", playOnAwake_);
  v.Field("IsLooping", looping_);
  v.Field("Volume", volume_);
}

void VideoPlayer::Awake() {
  AudioVideoSystem::Ensure();
  // Makes the playback now, which puts the player on the list.
  Playback();
}

void VideoPlayer::OnEnable() {
  if (playOnAwake_) Play();
}

void VideoPlayer::OnDisable() {
  // Uses playback_ directly, so disabling does not create one.
  if (playback_) playback_->Stop();
}

video::VideoPlayback& VideoPlayer::Playback() {
  if (!playback_) {
    const auto mode = Runtime::Headless() ? video::VideoPlayback::Mode::TimeOnly
                                               : video::VideoPlayback::Mode::Decode;
    playback_ = std::make_unique<video::VideoPlayback>(mode);
    // Both handlers capture this, which works because the component owns the playback.
    playback_->onEnd = [this] { loopPointReached.Raise(*this); };
    playback_->onError = [this](const std::string& message) {
      Log::Warning("VideoPlayer on '" + Name() + "': " + message);
      errorReceived.Raise(*this, message);
    };
    Players().push_back(this);
  }
  if (url_ != openUrl_) {
    // Noted before the path is resolved, so a bad url is warned about once and not on every call.
    // SetPath then gets an empty path, and Prepare fails through onError.
    openUrl_ = url_;
    std::string file;
    try {
      file = audio::ResolveMediaPath(url_);
    } catch (const Error& e) {
      Log::Warning("VideoPlayer on '" + Name() + "': " + e.what());  // it plays nothing
    }
    playback_->SetPath(file);
  }
  playback_->SetLooping(looping_);
  playback_->SetAudioVolume(volume_);
  return *playback_;
}

void VideoPlayer::SetUrl(const std::string& url) {
  url_ = url;
  // Playback() sees the changed url and drops the old file; setting the same url again leaves
  // playback running.
  Playback();
}

void VideoPlayer::SetLooping(bool looping) {
  looping_ = looping;
  Playback();
}

void VideoPlayer::SetVolume(float volume) {
  volume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
  Playback();
}

bool VideoPlayer::Prepare() { return Playback().Prepare(); }

bool VideoPlayer::IsPrepared() { return Playback().IsPrepared(); }

void VideoPlayer::Play() {
  auto& playback = Playback();
  if (!IsActiveAndEnabled()) {
    Log::Warning("VideoPlayer on '" + Name() + "': cannot play while disabled");
    return;
  }
  playback.Play();
}

void VideoPlayer::Pause() { Playback().Pause(); }

void VideoPlayer::Stop() { Playback().Stop(); }

bool VideoPlayer::IsPlaying() { return Playback().IsPlaying(); }

bool VideoPlayer::IsPaused() { return Playback().GetState() == video::VideoPlayback::State::Paused; }

double VideoPlayer::Time() { return Playback().Time(); }

double VideoPlayer::Length() { return Playback().Length(); }

int VideoPlayer::Width() { return Playback().Info().width; }

int VideoPlayer::Height() { return Playback().Info().height; }

int64_t VideoPlayer::FrameIndex() { return Playback().FrameIndex(); }

const video::VideoImage& VideoPlayer::Image() { return Playback().Image(); }

uint64_t VideoPlayer::ImageCounter() { return Playback().ImageCounter(); }

void VideoPlayer::Tick(double deltaTime) {
  // Goes through Playback() so that changed fields apply before time moves.
  if (playback_) Playback().Update(deltaTime);
}

}  // namespace engine
