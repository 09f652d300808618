#pragma once
// The music player of the game screens: a fixed list of tracks played through one audio
// source, with its own small interface: the track rows (title, artist, length), play and
// pause, previous and next with wrap-around, a progress slider that also seeks, volume
// sliders, and the current track's title and artist. A track that ends is followed by the
// next, the last by the first. Its interface fields are arrays, so the same player can
// show in several places at once (the desktop's window, time attack's pause screen).
//
// Tracks are streamed clips (decoded ahead on the audio worker, never whole). A track
// whose file is missing or does not decode says so in its row ("missing", "unreadable")
// and is skipped. Main thread only.
//
// Serialized fields: "AudioSource", "MusicTracks" (each "Title", "Artist", "Clip": a sound
// file under the assets folder), "MusicParent", "MusicPrefab", "ProgressSlider",
// "VolumeSlider", "CurrentTrackTitle", "CurrentTrackArtist", "WindowTitle", "PlayButton",
// "PreviousButton", "NextButton", "PlayIcon", "PlaySprite", "PauseSprite" (sprite
// references), "CurrentTrackID", "Playing".
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/modes/DesktopParts.h"
#include "game/ui/rows/UIMusicSlot.h"

namespace Varnholt::Strideon::Gameplay {

struct MusicTrack {
  std::string Title;
  std::string Artist;
  // The sound file ("music/EpochNine.ogg"), streamed.
  std::string Clip;

  // A track whose clip is made in code (no file).
  static MusicTrack FromClip(std::string title, std::string artist, std::shared_ptr<engine::AudioClip> clip);
  // The clip: the one set in code, else the streamed clip of the file (Failed when the
  // file is missing or does not decode); null without either.
  const std::shared_ptr<engine::AudioClip>& Resolve();
  // True when the clip can be played.
  bool Playable();

  void Visit(engine::FieldVisitor& v);

 private:
  std::shared_ptr<engine::AudioClip> clip_;
  bool resolved_ = false;
};

// The desktop reaches the player through IDesktopMusic. The player's field CurrentTrackID
// hides the interface's function of that name, so that one is answered here.
class MusicPlayerDesktopPart : public Managers::IDesktopMusic {
 public:
  int CurrentTrackID() const final { return CurrentTrack(); }

 protected:
  virtual int CurrentTrack() const = 0;
};

class MusicPlayer : public engine::Component, public MusicPlayerDesktopPart {
 public:
  STRIDEON_COMPONENT_TYPE("MusicPlayer")

  // Row texts of a track that cannot be played.
  static constexpr const char* kMissingText = "missing";
  static constexpr const char* kUnreadableText = "unreadable";

  engine::Ref<engine::AudioSource> AudioSource;
  std::vector<MusicTrack> MusicTracks;
  engine::Ref<engine::ui::RectTransform> MusicParent;
  engine::Ref<UI::UIMusicSlot> MusicPrefab;
  engine::Ref<engine::ui::Slider> ProgressSlider;
  std::vector<engine::Ref<engine::ui::Slider>> VolumeSlider;
  std::vector<engine::Ref<engine::ui::Text>> CurrentTrackTitle;
  std::vector<engine::Ref<engine::ui::Text>> CurrentTrackArtist;
  engine::Ref<engine::ui::Text> WindowTitle;
  std::vector<engine::Ref<engine::ui::Button>> PlayButton;
  std::vector<engine::Ref<engine::ui::Button>> PreviousButton;
  std::vector<engine::Ref<engine::ui::Button>> NextButton;
  std::vector<engine::Ref<engine::ui::Image>> PlayIcon;
  std::string PlaySprite;
  std::string PauseSprite;
  int CurrentTrackID = 0;
  bool Playing = false;

  void Visit(engine::FieldVisitor& v) override;
  // Builds the track rows and wires the sliders and buttons.
  void Awake() override;
  // The engine's per-frame update (it runs while the game clock is paused): the progress
  // slider follows the track, and a track that has ended is followed by the next. Skipped
  // while the application has no input focus.
  void Update() override;
  void OnDestroy() override;

  // Wraps `index` into the list (index mod count, plus count when negative) and shows and
  // starts that track; a track that cannot be played is skipped for the next one on (in
  // `direction`, +1 or -1). Nothing happens with an empty list.
  void PlayTrack(int index) override { PlayTrackFrom(index, +1); }
  void PlayNextTrack() { PlayTrackFrom(CurrentTrackID + 1, +1); }
  void PlayPreviousTrack() { PlayTrackFrom(CurrentTrackID - 1, -1); }
  void TogglePlay() { SetPlay(!Playing); }
  // Without a clip, true plays track 0 and nothing else. Otherwise starts (a paused track
  // resumes where it stood) or pauses the source, sets Playing and the play icons.
  void SetPlay(bool play) override;
  // The source's volume, clamped to [0, 1] (NaN is ignored), shown on every volume slider.
  void SetVolume(float volume) override;
  // Seeks to `fraction` of the clip (clamped to [0, 1], NaN ignored) unless that lies
  // within 1024 samples of the position; the slider's own updates stay in that band.
  void SetProgress(float fraction) override;
  // Back to the start state: no clip, track 0, empty texts, paused.
  void Discard();

  float Volume() const override;
  // The position as a fraction of the clip's length; 0 without a clip.
  float Progress() const override;
  // Playing: the player is meant to play (what the desktop's layout keeps).
  bool IsPlaying() const override { return Playing; }

  // The sample difference below which SetProgress leaves the position alone.
  static constexpr int64_t kSeekDeadBand = 1024;

 protected:
  int CurrentTrack() const override { return CurrentTrackID; }

 private:
  void PlayTrackFrom(int index, int direction);
  void ShowTrack(MusicTrack& track);
  void BuildTrackList();
  void SetSourceVolume(float volume);
  void Wire(bool on);
  std::shared_ptr<engine::AudioClip> Clip() const;
  std::vector<UI::UIMusicSlot*> Rows() const;
};

}  // namespace Varnholt::Strideon::Gameplay
