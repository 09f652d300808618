/*
 * Plays a list of music tracks through one audio source and keeps the rows, titles, sliders and
 * icons in step with it. Track clips are resolved on first use, and building the list in Awake
 * already does that for each row it fills. Starting a track goes through PlayTrackFrom, which
 * looks for a playable entry, then ShowTrack, which loads it into the source, then SetPlay. Update
 * follows the source each frame, moves the progress slider and goes on to the next track when one
 * ends. Playing holds the wanted state and heldAt_ the last known position, so playback can be
 * picked up again after an interruption.
 */
#include "game/modes/MusicPlayer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/MediaPath.h"
#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/SceneFile.h"
#include "game/ui/rows/LiteralText.h"
#include "game/ui/rows/RowFilling.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::MusicPlayer, "MusicPlayer");

namespace Varnholt::Strideon::Gameplay {

// Marks the track as resolved, so Resolve returns the given clip and never looks at the path in
// Clip, which stays empty here.
MusicTrack MusicTrack::FromClip(std::string title, std::string artist, std::shared_ptr<engine::AudioClip> clip) {
  MusicTrack t;
  t.Title = std::move(title);
  t.Artist = std::move(artist);
  t.clip_ = std::move(clip);
  t.resolved_ = true;
  return t;
}

const std::shared_ptr<engine::AudioClip>& MusicTrack::Resolve() {
  if (!resolved_) {
    // Set before the attempt, so a track that fails is logged once and not loaded again on later
    // calls.
    resolved_ = true;
    if (!Clip.empty()) {
      try {
        clip_ = engine::audio::ClipLibrary::GetStreamed(Clip);
        if (clip_->GetLoadState() == engine::AudioClip::LoadState::Failed)
          engine::Log::Warning("music track \"" + Title + "\": " + clip_->Error());
      } catch (const engine::Error& e) {  // a path that leaves the assets folder
        engine::Log::Warning("music track \"" + Title + "\": " + e.what());
        clip_.reset();
      }
    }
  }
  return clip_;
}

// Resolves the clip first, so the first call can load it. A clip that failed to load can still be
// non-null, hence the check of state and sample count.
bool MusicTrack::Playable() {
  const auto& clip = Resolve();
  return clip && clip->GetLoadState() == engine::AudioClip::LoadState::Loaded && clip->Samples() > 0;
}

// The loaded clip and the resolved flag are not visited; only the path stands for the audio.
void MusicTrack::Visit(engine::FieldVisitor& v) {
  v.Field("Title", Title);
  v.Field("Artist", Artist);
  v.Field("Clip", Clip);
}

void MusicPlayer::Visit(engine::FieldVisitor& v) {
  v.Field("AudioSource", AudioSource);
  v.Field("MusicTracks", MusicTracks);
  v.Field("MusicParent", MusicParent);
  v.Field("MusicPrefab", MusicPrefab);
  v.Field("ProgressSlider", ProgressSlider);
  v.Field("VolumeSlider", VolumeSlider);
  v.Field("CurrentTrackTitle", CurrentTrackTitle);
  v.Field("CurrentTrackArtist", CurrentTrackArtist);
  v.Field("WindowTitle", WindowTitle);
  v.Field("PlayButton", PlayButton);
  v.Field("PreviousButton", PreviousButton);
  v.Field("NextButton", NextButton);
  v.Field("PlayIcon", PlayIcon);
  v.Field("PlaySprite", PlaySprite);
  v.Field("PauseSprite", PauseSprite);
  v.Field("CurrentTrackID", CurrentTrackID);
  v.Field("Playing", Playing);
}

void MusicPlayer::Awake() {
  BuildTrackList();
  Wire(true);
}

void MusicPlayer::OnDestroy() { Wire(false); }

// One walk serves both directions, so a control added here is hooked in Awake and unhooked in
// OnDestroy alike.
void MusicPlayer::Wire(bool on) {
  auto hook = [&](auto& event, auto method) {
    if (on) event.AddListener(this, method);
    else event.Runtime.Remove(this, method);
  };
  if (auto* s = ProgressSlider.Get()) hook(s->OnValueChanged, &MusicPlayer::SetProgress);
  for (auto& s : VolumeSlider)
    if (s) hook(s->OnValueChanged, &MusicPlayer::SetSourceVolume);
  for (auto& b : PlayButton)
    if (b) hook(b->OnClick, &MusicPlayer::TogglePlay);
  for (auto& b : PreviousButton)
    if (b) hook(b->OnClick, &MusicPlayer::PlayPreviousTrack);
  for (auto& b : NextButton)
    if (b) hook(b->OnClick, &MusicPlayer::PlayNextTrack);
}

// A non-null result implies that AudioSource is set; Progress, SetProgress and Update rely on this
// and use the source unchecked.
std::shared_ptr<engine::AudioClip> MusicPlayer::Clip() const {
  return AudioSource ? AudioSource->Clip() : nullptr;
}

// Rows already marked for destruction are left out, since they can still hang under the parent
// after a rebuild.
std::vector<UI::UIMusicSlot*> MusicPlayer::Rows() const {
  std::vector<UI::UIMusicSlot*> out;
  if (!MusicParent) return out;
  for (engine::Transform* child : MusicParent->Children())
    if (auto* row = child->GetGameObject().GetComponent<UI::UIMusicSlot>())
      if (!child->GetGameObject().DestroyPending()) out.push_back(row);
  return out;
}

void MusicPlayer::BuildTrackList() {
  engine::ui::RectTransform* parent = MusicParent.Get();
  if (!parent) return;
  // Every child goes, but the row template when it is kept in the list itself.
  const engine::GameObject* prefab = MusicPrefab ? &MusicPrefab->GetGameObject() : nullptr;
  // A copy is walked, so destroying children cannot disturb the iteration.
  const std::vector<engine::Transform*> children = parent->Children();
  for (engine::Transform* child : children)
    if (&child->GetGameObject() != prefab) engine::Destroy(&child->GetGameObject());
  if (!prefab) return;
  for (std::size_t i = 0; i < MusicTracks.size(); ++i) {
    MusicTrack& track = MusicTracks[i];
    engine::GameObject* copy = engine::Templates::Instantiate(*prefab, parent);
    copy->SetActive(true);
    auto* row = copy->GetComponent<UI::UIMusicSlot>();
    if (!row) continue;
    const bool playable = track.Playable();
    const auto& clip = track.Resolve();
    // The click handler keeps the index, not the track, so the list must be rebuilt if the order
    // of MusicTracks changes.
    UI::ApplyMusicRow(*row, track.Title, track.Artist, playable ? clip->Length() : 0.0f,
                      [this, i] { PlayTrack(static_cast<int>(i)); });
    if (!playable && row->Length) {
      // No clip at all counts as missing. With a clip and a path, the file's existence decides:
      // absent is missing, present but unplayable is unreadable.
      bool missing = !clip;
      if (clip && !track.Clip.empty()) {
        try {
          missing = !std::filesystem::exists(engine::audio::ResolveMediaPath(track.Clip));
        } catch (const engine::Error&) {
          missing = true;
        }
      }
      row->Length->SetText(missing ? kMissingText : kUnreadableText);
    }
  }
}

// Tries each entry at most once, stepping by direction and wrapping at both ends. With 4 tracks,
// index -1 and direction -1 it tries 3, 2, 1, 0.
void MusicPlayer::PlayTrackFrom(int index, int direction) {
  const int count = static_cast<int>(MusicTracks.size());
  if (count == 0) return;
  for (int tried = 0; tried < count; ++tried, index += direction) {
    // The remainder keeps the sign of index: -1 % 4 is -1, and adding 4 gives 3.
    int wrapped = index % count;
    if (wrapped < 0) wrapped += count;
    CurrentTrackID = wrapped;
    MusicTrack& track = MusicTracks[static_cast<std::size_t>(wrapped)];
    if (track.Playable()) {
      ShowTrack(track);
      return;
    }
  }
  // Nothing in the list plays: no clip, silent.
  const int id = CurrentTrackID;
  // Discard resets CurrentTrackID to 0, so the last entry tried is put back afterwards.
  Discard();
  CurrentTrackID = id;
}

void MusicPlayer::ShowTrack(MusicTrack& track) {
  for (auto& t : CurrentTrackTitle) UI::SetLiteralText(t.Get(), track.Title);
  for (auto& t : CurrentTrackArtist) UI::SetLiteralText(t.Get(), track.Artist);
  if (AudioSource) {
    AudioSource->SetClip(track.Resolve());
    AudioSource->SetTimeSamples(0);
  }
  // Clears the old track's position, so a pending resume cannot apply it to the new one.
  heldAt_ = 0;
  resumePending_ = false;
  UI::SetLiteralText(WindowTitle.Get(), track.Title + " by " + track.Artist + " - Music Player");
  // Must follow SetClip, because SetPlay(true) without a clip starts track 0 instead.
  SetPlay(true);
}

void MusicPlayer::SetPlay(bool play) {
  if (play && !Clip()) {
    PlayTrack(0);
    return;
  }
  if (AudioSource) {
    if (!play) AudioSource->Pause();
    else if (!AudioSource->IsPlaying()) AudioSource->Play();  // resumes a paused track
  }
  Playing = play;
  for (auto& icon : PlayIcon)
    if (icon) icon->SetSprite(play ? PauseSprite : PlaySprite);
}

void MusicPlayer::SetVolume(float volume) {
  // NaN is dropped here because clamp would not bring it into range.
  if (std::isnan(volume)) return;
  volume = std::clamp(volume, 0.0f, 1.0f);
  if (AudioSource) AudioSource->SetVolume(volume);
  for (auto& s : VolumeSlider)
    if (s) s->SetValue(volume);
}

// Listener of the volume sliders; unlike SetVolume it changes only the source and writes nothing
// back to them.
void MusicPlayer::SetSourceVolume(float volume) {
  if (AudioSource && !std::isnan(volume)) AudioSource->SetVolume(std::clamp(volume, 0.0f, 1.0f));
}

float MusicPlayer::Volume() const { return AudioSource ? AudioSource->Volume() : 0.0f; }

float MusicPlayer::Progress() const {
  const auto clip = Clip();
  if (!clip) return 0.0f;
  const int64_t length = clip->Samples();
  const int64_t at = AudioSource->TimeSamples();
  // A clip without samples yields the raw position, which avoids dividing by zero.
  return length > 0 ? static_cast<float>(static_cast<double>(at) / static_cast<double>(length))
                    : static_cast<float>(at);
}

void MusicPlayer::SetProgress(float fraction) {
  const auto clip = Clip();
  if (!clip || std::isnan(fraction)) return;
  const int64_t length = clip->Samples();
  const auto target = static_cast<int64_t>(static_cast<double>(length) * std::clamp(fraction, 0.0f, 1.0f));
  const int64_t at = AudioSource->TimeSamples();
  // Update writes the position to the slider this listens to, so small differences from rounding
  // must not cause a seek.
  if (std::llabs(target - at) > kSeekDeadBand) {
    // The last valid sample is length - 1: with 1000 samples, fraction 1 gives target 1000 and
    // seeks to 999.
    AudioSource->SetTimeSamples(std::clamp<int64_t>(target, 0, std::max<int64_t>(length - 1, 0)));
    heldAt_ = AudioSource->TimeSamples();
  }
}

void MusicPlayer::Discard() {
  if (auto* s = ProgressSlider.Get()) s->SetValue(0.0f);
  if (AudioSource) {
    AudioSource->Stop();
    AudioSource->SetClip(nullptr);
  }
  CurrentTrackID = 0;
  heldAt_ = 0;
  resumePending_ = false;
  for (auto& t : CurrentTrackTitle)
    if (t) t->SetText("");
  for (auto& t : CurrentTrackArtist)
    if (t) t->SetText("");
  SetPlay(false);
}

void MusicPlayer::Update() {
  const auto clip = Clip();
  // Without focus nothing advances, so a source silenced meanwhile is not mistaken for a finished
  // track.
  if (!clip || !engine::InputSystem::Get().HasFocus()) return;
  if (resumePending_) {
    resumePending_ = false;
    if (Playing && !AudioSource->IsPlaying()) {
      // Position 0 is taken as a lost place, and heldAt_ restores it; any other position is kept.
      if (AudioSource->TimeSamples() == 0) AudioSource->SetTimeSamples(heldAt_);
      AudioSource->Play();
    }
  }
  const int64_t length = clip->Samples();
  if (auto* s = ProgressSlider.Get(); s && length > 0)
    s->SetValue(static_cast<float>(static_cast<double>(AudioSource->TimeSamples()) / static_cast<double>(length)));
  // Wanted but not playing means the track ran out; the resume above must come first, or an
  // interrupted track would be skipped.
  if (Playing && !AudioSource->IsPlaying()) PlayNextTrack();
  heldAt_ = AudioSource->TimeSamples();
}

}  // namespace Varnholt::Strideon::Gameplay
