/*
 * Plays named sound effects and fades between music tracks through static calls that look up one
 * live component; without one, playing, starting and fading do nothing. An effect is found by
 * scanning SoundFX once and then served from the manager's cache. Music uses two independent
 * routines, one that waits for the clips and starts the tracks, and one that moves their volumes
 * frame by frame. ActiveMusic and Fading are static and tie the fades to SetMusicVolume, which
 * needs a chosen track and yields to a running fade.
 */
#include "game/core/AudioManager.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Systems::AudioManager, "AudioManager");

namespace Varnholt::Strideon::Systems {

AudioManager::PlaySoundHandler AudioManager::OnPlaySound;
bool AudioManager::Fading = false;
std::optional<std::string> AudioManager::ActiveMusic;

namespace {
// The function-local static is built on first use, so it does not depend on the order in which
// files initialise their globals.
engine::Ref<AudioManager>& Live() {
  static engine::Ref<AudioManager> live;
  return live;
}
}  // namespace

AudioManager* AudioManager::Instance() { return Live().Get(); }

void AudioManager::Visit(engine::FieldVisitor& v) {
  v.Field("SoundFX", SoundFX);
  v.Field("Music", Music);
}

void AudioManager::OnEnable() {
  // The manager enabled last becomes the live one. Disabling it does not clear the reference.
  Live() = engine::Ref<AudioManager>(this);
  engine::DontDestroyOnLoad(&GetGameObject());
}

// A track without a source or clip gets an empty name instead of an error.
std::string AudioManager::TrackName(SoundEffect& track) {
  if (!track.Source) return {};
  auto clip = track.Source->Clip();
  return clip ? clip->Name() : std::string();
}

void AudioManager::PlayAudioEffect(const std::string& name, bool skipIfPlaying, bool oneShot, float volumeScale,
                                   float pitchScale) {
  AudioManager* self = Instance();
  if (!self) return;
  auto it = self->effectCache.find(name);
  if (it == self->effectCache.end()) {
    // Entries without a source are skipped, and among objects of the same name the first in
    // SoundFX wins.
    auto found = std::find_if(self->SoundFX.begin(), self->SoundFX.end(),
                              [&](const SoundEffect& e) { return e.Source && e.Source->GetGameObject().Name() == name; });
    if (found == self->SoundFX.end()) throw engine::Error("AudioManager: no sound effect named '" + name + "'");
    // The cache stores a copy, so changes to SoundFX volumes or pitches after the first play of a
    // name are not picked up.
    it = self->effectCache.emplace(name, *found).first;
  }
  SoundEffect& effect = it->second;
  engine::AudioSource* source = effect.Source.Get();
  // A cached entry can outlive its source, which the scan above checks only on the first play.
  if (!source) throw engine::Error("AudioManager: the source of sound effect '" + name + "' is gone");
  if (skipIfPlaying && source->IsPlaying()) return;

  // The scales multiply the base values: a base volume of 0.5 with a scale of 0.5 plays at 0.25.
  source->SetVolume(effect.Volume * volumeScale);
  source->SetPitch(effect.Pitch * pitchScale);
  if (oneShot) source->PlayOneShot(source->Clip());
  else source->Play();
  OnPlaySound.Raise(name, skipIfPlaying, oneShot, volumeScale, pitchScale);
}

bool AudioManager::MusicStarted() {
  AudioManager* self = Instance();
  if (!self) return false;
  // With no tracks this is true, so StartMusic then has nothing to start. A single stopped track
  // makes it false.
  return std::all_of(self->Music.begin(), self->Music.end(),
                     [](const SoundEffect& t) { return t.Source && t.Source->IsPlaying(); });
}

void AudioManager::StartMusic() {
  AudioManager* self = Instance();
  if (!self || MusicStarted()) return;
  self->StartRoutine(self->MusicStartRoutine());
}

engine::Routine AudioManager::MusicStartRoutine() {
  // A track without a source or clip never counts as loaded.
  auto allLoaded = [this](bool load) {
    bool loaded = true;
    // The loop does not stop at the first unloaded clip, so the first pass requests every clip and
    // later passes only poll.
    for (auto& t : Music) {
      auto clip = t.Source ? t.Source->Clip() : nullptr;
      if (clip && load) clip->LoadAudioData();
      if (!clip || clip->GetLoadState() != engine::AudioClip::LoadState::Loaded) loaded = false;
    }
    return loaded;
  };
  bool loaded = allLoaded(true);
  co_await engine::WaitEndOfFrame{};
  while (!loaded) {
    loaded = allLoaded(false);
    co_await engine::WaitEndOfFrame{};
  }
  // No co_await stands between these calls, so the tracks start together.
  for (auto& t : Music)
    if (t.Source) t.Source->Play();
}

void AudioManager::FadeMusicIn(const std::string& name, float fadeTime) {
  AudioManager* self = Instance();
  if (!self) return;
  ActiveMusic = name;
  StartMusic();
  self->StartRoutine(self->FadeRoutine(name, fadeTime));
}

// The name is taken by value because the routine outlives the caller's string.
engine::Routine AudioManager::FadeRoutine(std::string name, float fadeTime) {
  // Cleared when the fade ends, also when its manager goes away mid-fade, so a
  // cut-off fade cannot block SetMusicVolume for the rest of the run.
  struct FadingFlag {
    FadingFlag() { Fading = true; }
    ~FadingFlag() { Fading = false; }
  } flag;
  float p = 0.0f;
  while (p <= fadeTime) {
    // A fade time of 0 would give 0 / 0 here; it sets the target volumes at once.
    const float f = fadeTime > 0.0f ? std::clamp(p / fadeTime, 0.0f, 1.0f) : 1.0f;
    for (auto& t : Music) {
      if (!t.Source) continue;
      const float v = t.Source->Volume();
      const float target = TrackName(t) == name ? t.Volume : 0.0f;
      // Each pass blends from the current volume, not the one at the start, so the steps compound:
      // from 0 towards 1, f of 0.25 and then 0.5 gives 0.25 and then 0.625.
      t.Source->SetVolume(v + (target - v) * f);
    }
    if (fadeTime == 0.0f) break;  // done at once
    p += engine::Time::UnscaledDeltaTime();
    co_await engine::WaitEndOfFrame{};
  }
}

void AudioManager::SetMusicVolume(float volume) {
  AudioManager* self = Instance();
  // A running fade is checked before the lookup, so a call during it neither changes a volume nor
  // throws.
  if (Fading || !self) return;
  for (auto& t : self->Music) {
    if (t.Source && ActiveMusic && TrackName(t) == *ActiveMusic) {
      t.Source->SetVolume(t.Volume * volume);
      return;
    }
  }
  throw engine::Error("AudioManager: no music track named '" + ActiveMusic.value_or("") + "'");
}

}  // namespace Varnholt::Strideon::Systems
