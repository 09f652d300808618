#pragma once
// The game's named sound effects and its music tracks. The enabled manager is
// the live one for the whole run (its object survives scene loads); everything
// else reaches it through the static operations.
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::Systems {

class AudioManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("AudioManager")

  // One sound: the source that plays it (its clip is the sound) with a base
  // volume and pitch.
  struct SoundEffect {
    engine::Ref<engine::AudioSource> Source;
    float Volume = 1.0f;
    float Pitch = 1.0f;
    void Visit(engine::FieldVisitor& v) {
      v.Field("Source", Source);
      v.Field("Volume", Volume);
      v.Field("Pitch", Pitch);
    }
  };

  // Effect name, skip if playing, one-shot, volume scale, pitch scale.
  using PlaySoundHandler = engine::Event<const std::string&, bool, bool, float, float>;

  // Effects are named by the object that carries their source; music tracks
  // by the name of their source's clip.
  std::vector<SoundEffect> SoundFX;
  std::vector<SoundEffect> Music;

  // Raised for every effect played.
  static PlaySoundHandler OnPlaySound;
  // True while a music fade runs.
  static bool Fading;
  // The track the last FadeMusicIn chose.
  static std::optional<std::string> ActiveMusic;

  // The live manager, or null before one is enabled (or once it is destroyed).
  static AudioManager* Instance();

  // Plays the named effect: with `skipIfPlaying` nothing happens while its
  // source still sounds; `oneShot` adds a voice over earlier ones, otherwise
  // the source restarts. An unknown name throws engine::Error and plays nothing.
  static void PlayAudioEffect(const std::string& name, bool skipIfPlaying, bool oneShot, float volumeScale,
                              float pitchScale);
  // A live manager exists and the source of every track plays.
  static bool MusicStarted();
  // Loads every track's clip and then starts all tracks in the same step.
  static void StartMusic();
  // Starts the music and fades `name` in over `fadeTime` seconds of real time
  // while every other track fades out. A fade time of 0 sets the volumes at once.
  static void FadeMusicIn(const std::string& name, float fadeTime);
  // The active track's volume as its base volume times `volume`; ignored while
  // a fade runs. Throws engine::Error when no track is named ActiveMusic.
  static void SetMusicVolume(float volume);

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;

 private:
  engine::Routine MusicStartRoutine();
  engine::Routine FadeRoutine(std::string name, float fadeTime);
  static std::string TrackName(SoundEffect& track);

  std::unordered_map<std::string, SoundEffect> effectCache;
};

}  // namespace Varnholt::Strideon::Systems
