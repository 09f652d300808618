/*
 * Installs one shared system on first demand and, each frame, advances the audio backend before
 * the video players.
 */
#include "engine/audio/AudioVideoSystem.h"

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/time/Time.h"
#include "engine/video/VideoPlayer.h"

namespace engine {

AudioVideoSystem& AudioVideoSystem::Instance() {
  static AudioVideoSystem system;
  return system;
}

void AudioVideoSystem::Ensure() {
  AudioVideoSystem& s = Instance();
  if (s.installed_) return;
  // Set before anything else, so later calls return at once and the system is added only once; a
  // sound device that fails to open is not retried by them.
  s.installed_ = true;
  Runtime::AddSystem(&s);
  if (!Runtime::Headless()) {
    std::string error;
    if (!audio::Audio::UseSdlMixerBackend(&error)) Log::Warning("no sound: " + error);
  }
}

bool AudioVideoSystem::Installed() { return Instance().installed_; }

void AudioVideoSystem::BeginFrame() {
  const double dt = Time::UnscaledDeltaTime();
  audio::Audio::Update(dt);
  // A handler of a player's event may destroy players: tick a snapshot, and
  // only those still there and live.
  std::vector<Ref<VideoPlayer>> players;
  for (VideoPlayer* p : VideoPlayer::All()) players.emplace_back(p);
  for (const Ref<VideoPlayer>& p : players)
    if (p && p->IsActiveAndEnabled()) p->Tick(dt);
}

void AudioVideoSystem::Shutdown() {
  // Clearing the flag lets the next Ensure add the system and choose a backend again, since the
  // static instance outlives a shutdown.
  installed_ = false;
  audio::Audio::UseNullBackend();
  audio::Audio::SetListenerVolume(1.0f);
}

}  // namespace engine
