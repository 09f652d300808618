// The music player on code-made clips (a fake source: exact lengths, no files) and on a
// real streamed track.
#include "game/modes/MusicPlayer.h"

#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <limits>

#include "engine/audio/AudioFileDecoder.h"
#include "engine/input/InputSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::Gameplay {
namespace {

using engine::GameObject;
using engine::ui::RectTransform;
using engine::ui::Text;

// At this rate a 10 s clip is 48000 mono samples, the length the seek cases below are worked out
// against.
constexpr int kRate = 4800;  // sample frames per second of the made clips
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

// Makes a mono clip of constant level. The sample count is rounded, not truncated: 125.9 has no
// exact binary form, so its product with the rate could land just under 604320 and lose a sample.
std::shared_ptr<engine::AudioClip> Clip(double seconds) {
  return engine::AudioClip::FromPcm("track", 1, kRate,
                                    std::vector<float>(static_cast<std::size_t>(std::llround(seconds * kRate)), 0.25f));
}

// Builds a player with its controls wired up but leaves its object inactive. A test adds its
// tracks first and activates the object afterwards, through Start or directly.
class MusicPlayerTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::InputSystem::Get().Reset();  // focus on
    object = GameObject::Create("MusicPlayer");
    // Switched off before the player component goes on, so that it does not wake while its fields
    // are still unset.
    object->SetActive(false);
    source = object->AddComponent<engine::AudioSource>();
    player = object->AddComponent<MusicPlayer>();
    player->AudioSource = source;
    // The two references differ, so a test can tell from an icon whether the player shows itself
    // as playing (frame) or paused (arrow).
    player->PlaySprite = "ui/ui.atlas.json#arrow";
    player->PauseSprite = "ui/ui.atlas.json#frame";

    RectTransform& list = RectTransform::Create("Tracks");
    player->MusicParent = &list;
    RectTransform& row = RectTransform::Create("Row", &list);
    // The template row is a child of the very list it is used to fill, which is why Rows() has to
    // leave it out.
    row.GetGameObject().SetActive(false);
    auto* slot = row.GetGameObject().AddComponent<UI::UIMusicSlot>();
    slot->Button = row.GetGameObject().AddComponent<engine::ui::Button>();
    slot->Title = Label("Title", &row);
    slot->Artist = Label("Artist", &row);
    slot->Length = Label("Length", &row);
    player->MusicPrefab = slot;

    player->ProgressSlider = Control<engine::ui::Slider>("Progress");
    // Two of each, so that tests can check that the second entry is updated along with the first.
    for (int i = 0; i < 2; ++i) {
      player->VolumeSlider.push_back(Control<engine::ui::Slider>("Volume"));
      player->CurrentTrackTitle.push_back(Label("Title"));
      player->CurrentTrackArtist.push_back(Label("Artist"));
      player->PlayIcon.push_back(Control<engine::ui::Image>("Icon"));
    }
    player->WindowTitle = Label("Window");
    player->PlayButton.push_back(Control<engine::ui::Button>("Play"));
    player->PreviousButton.push_back(Control<engine::ui::Button>("Previous"));
    player->NextButton.push_back(Control<engine::ui::Button>("Next"));
  }

  Text* Label(const std::string& name, engine::Transform* parent = nullptr) {
    return RectTransform::Create(name, parent).GetGameObject().AddComponent<Text>();
  }
  template <class T>
  T* Control(const std::string& name) {
    return RectTransform::Create(name).GetGameObject().AddComponent<T>();
  }

  // Tracks "Track i" by "Artist i" of the given lengths, then the player wakes.
  void Start(const std::vector<double>& seconds) {
    for (std::size_t i = 0; i < seconds.size(); ++i)
      player->MusicTracks.push_back(MusicTrack::FromClip("Track " + std::to_string(i), "Artist " + std::to_string(i),
                                                         Clip(seconds[i])));
    // Activation comes last because the rows are made from MusicTracks as the player wakes.
    object->SetActive(true);
  }

  // Returns the list's track rows in child order, which the tests take as track order. The
  // template and rows already marked for destruction are children too, so both are filtered out.
  std::vector<UI::UIMusicSlot*> Rows() {
    std::vector<UI::UIMusicSlot*> out;
    for (engine::Transform* t : player->MusicParent->Children())
      if (auto* r = t->GetGameObject().GetComponent<UI::UIMusicSlot>();
          r && r != player->MusicPrefab.Get() && !t->GetGameObject().DestroyPending())
        out.push_back(r);
    return out;
  }

  // The clip of track i.
  std::shared_ptr<engine::AudioClip> TrackClip(int i) { return player->MusicTracks[static_cast<std::size_t>(i)].Resolve(); }

  GameObject* object = nullptr;
  engine::AudioSource* source = nullptr;
  MusicPlayer* player = nullptr;
};

TEST_F(MusicPlayerTest, IndexesWrapIntoTheList) {
  Start(std::vector<double>(10, 5.0));
  // With ten tracks, 23 wraps to 3 and -11 to 9. The negative cases need more than a plain
  // remainder, since -11 % 10 is -1 in C++.
  struct Case {
    int index, plays;
  } cases[] = {{-1, 9}, {10, 0}, {23, 3}, {-11, 9}, {4, 4}};
  for (const Case& c : cases) {
    player->PlayTrack(c.index);
    EXPECT_EQ(player->CurrentTrackID, c.plays) << c.index;
    // Compares pointers, so resolving a track again has to give the same clip object the source
    // was handed.
    EXPECT_EQ(source->Clip(), TrackClip(c.plays)) << c.index;
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_EQ(player->CurrentTrackTitle[1]->GetText(), "Track " + std::to_string(c.plays));
    EXPECT_EQ(player->CurrentTrackArtist[0]->GetText(), "Artist " + std::to_string(c.plays));
    EXPECT_EQ(player->WindowTitle->GetText(),
              "Track " + std::to_string(c.plays) + " by Artist " + std::to_string(c.plays) + " - Music Player");
  }
  player->PlayTrack(9);
  player->PlayNextTrack();
  EXPECT_EQ(player->CurrentTrackID, 0);
  player->PlayPreviousTrack();
  EXPECT_EQ(player->CurrentTrackID, 9);
  // The buttons must step and wrap just as the direct calls do: 9 to 0, then back to 9.
  player->NextButton[0]->Press();
  EXPECT_EQ(player->CurrentTrackID, 0);
  player->PreviousButton[0]->Press();
  EXPECT_EQ(player->CurrentTrackID, 9);
}

TEST_F(MusicPlayerTest, PlayWithoutAClipStartsTheFirstTrackFromItsBeginning) {
  Start({5.0, 5.0});
  // Waking selects no clip and starts nothing, and progress without a clip reads 0 instead of
  // dividing by a missing length.
  EXPECT_FALSE(player->Playing);
  EXPECT_EQ(source->Clip(), nullptr);
  EXPECT_FLOAT_EQ(player->Progress(), 0.0f);
  player->SetPlay(true);
  EXPECT_EQ(player->CurrentTrackID, 0);
  EXPECT_EQ(source->Clip(), TrackClip(0));
  EXPECT_EQ(source->TimeSamples(), 0);
  EXPECT_TRUE(player->Playing);
  EXPECT_TRUE(source->IsPlaying());
  for (auto& icon : player->PlayIcon) EXPECT_EQ(icon->SpriteReference(), "ui/ui.atlas.json#frame");
  player->PlayButton[0]->Press();  // toggles
  EXPECT_FALSE(player->Playing);
  for (auto& icon : player->PlayIcon) EXPECT_EQ(icon->SpriteReference(), "ui/ui.atlas.json#arrow");
}

TEST_F(MusicPlayerTest, ProgressSeeksOutsideTheDeadBandAndClamps) {
  Start({10.0});  // 48000 samples
  player->PlayTrack(0);
  constexpr int64_t kLength = 10 * kRate;
  // Each fraction is clamped to 0..1 and scaled to 48000 samples; a full 1.0 would be one past the
  // end, so it lands on 47999. The fractions around the 1024-sample band are exact in binary
  // (0.5625 is 9/16, giving 27000), so rounding cannot tip a case over the edge.
  struct Case {
    int64_t from;
    float fraction;
    int64_t at;
  } cases[] = {
      {20000, 1.0f, kLength - 1},  // the last sample
      {20000, -0.5f, 0},
      {20000, kInf, kLength - 1},
      {20000, kNaN, 20000},      // ignored
      {24000, 0.515625f, 24000},  // 750 samples on: within the band, stays
      {24000, 0.484375f, 24000},  // 750 back
      {25976, 0.5625f, 25976},    // 27000 is 1024 on: still within
      {25975, 0.5625f, 27000},    // 1025 on: seeks
      {0, 0.5f, kLength / 2},
  };
  for (const Case& c : cases) {
    // Places the source directly, not through the player, so the distance to the target is known
    // exactly. No frame runs before the check.
    source->SetTimeSamples(c.from);
    player->SetProgress(c.fraction);
    EXPECT_EQ(source->TimeSamples(), c.at) << c.fraction;
  }
  source->SetTimeSamples(kLength / 4);
  EXPECT_FLOAT_EQ(player->Progress(), 0.25f);
}

TEST_F(MusicPlayerTest, TheSliderFollowsTheTrackAndADragSeeks) {
  Start({10.0});
  player->PlayTrack(0);
  Frames(60, 1.0f / 30.0f);  // 2 s
  const int64_t at = source->TimeSamples();
  // Two seconds are 9600 samples; the tolerance is 240 samples, or 50 ms.
  EXPECT_NEAR(static_cast<double>(at), 2.0 * kRate, 0.05 * kRate);
  EXPECT_FLOAT_EQ(player->ProgressSlider->Value(), player->Progress());
  // Setting the slider's value reaches the player as a seek. The target of 36000 is far outside
  // the dead band around the current 9600 or so.
  player->ProgressSlider->SetValue(0.75f);  // the player drags
  EXPECT_EQ(source->TimeSamples(), static_cast<int64_t>(0.75 * 10 * kRate));
}

TEST_F(MusicPlayerTest, ListsEachTrackWithItsLength) {
  player->MusicTracks.push_back(MusicTrack::FromClip("Long", "A", Clip(125.9)));
  player->MusicTracks.push_back(MusicTrack::FromClip("Minute", "B", Clip(59.0)));
  player->MusicTracks.push_back(MusicTrack::FromClip("<b>Bold</b>", "C", Clip(1.0)));
  object->SetActive(true);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->Title->GetText(), "Long");
  EXPECT_EQ(rows[0]->Artist->GetText(), "A");
  // The length is cut to whole seconds, not rounded: 125.9 s gives 2:05, not 2:06. Seconds are
  // padded to two digits, minutes are not.
  EXPECT_EQ(rows[0]->Length->GetText(), "2:05");
  EXPECT_EQ(rows[1]->Length->GetText(), "0:59");
  rows[1]->Button->Press();
  EXPECT_EQ(player->CurrentTrackID, 1);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(player->MusicPrefab) << "the row template stays";
}

TEST_F(MusicPlayerTest, AnEndedTrackIsFollowedByTheNextAndTheLastByTheFirst) {
  Start({0.5, 0.5, 0.5});
  player->PlayTrack(1);
  // A track lasts 15 of these frames, so 20 frames pass one end and stop about 0.17 s into track
  // 2.
  Frames(20, 1.0f / 30.0f);  // 0.67 s
  EXPECT_EQ(player->CurrentTrackID, 2);
  EXPECT_TRUE(source->IsPlaying());
  // Now 1.33 s in total: track 2 ended near 1.0 s, and track 0 would run until about 1.5 s, so
  // exactly one more change is expected.
  Frames(20, 1.0f / 30.0f);
  EXPECT_EQ(player->CurrentTrackID, 0);
  EXPECT_TRUE(player->Playing);
}

TEST_F(MusicPlayerTest, NoTrackAdvancesWithoutTheInputFocus) {
  Start({0.5, 0.5});
  player->PlayTrack(0);
  // The source still runs out by itself; only the step to the next track waits for the focus. The
  // input system is shared between tests, hence the reset in SetUp.
  engine::InputSystem::Get().SetFocus(false);
  Frames(30, 1.0f / 30.0f);  // the track has ended meanwhile
  EXPECT_EQ(player->CurrentTrackID, 0);
  EXPECT_FALSE(source->IsPlaying());
  engine::InputSystem::Get().SetFocus(true);
  Frames(1);
  EXPECT_EQ(player->CurrentTrackID, 1);
  EXPECT_TRUE(source->IsPlaying());
}

TEST_F(MusicPlayerTest, PauseKeepsThePositionAndPlayResumesThere) {
  Start({10.0});
  player->PlayTrack(0);
  Frames(30, 1.0f / 30.0f);
  // A paused source reports that it is not playing, just like an ended one, so the player must
  // tell the two apart to stay on this track.
  player->SetPlay(false);
  const int64_t at = source->TimeSamples();
  EXPECT_GT(at, 0);
  Frames(30, 1.0f / 30.0f);
  EXPECT_EQ(source->TimeSamples(), at);
  EXPECT_EQ(player->CurrentTrackID, 0) << "a paused track has not ended";
  player->SetPlay(true);
  EXPECT_EQ(source->TimeSamples(), at);
  Frames(3, 1.0f / 30.0f);
  EXPECT_GT(source->TimeSamples(), at);
}

// An index cannot be wrapped into a list of size zero, where a remainder by the count would divide
// by zero. Each call has to leave the start state as it was.
TEST_F(MusicPlayerTest, AnEmptyListPlaysNothing) {
  Start({});
  player->PlayTrack(3);
  player->PlayNextTrack();
  player->PlayPreviousTrack();
  player->SetPlay(true);
  player->TogglePlay();
  player->SetProgress(0.5f);
  Frames(3);
  EXPECT_EQ(source->Clip(), nullptr);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(player->Playing);
  EXPECT_EQ(player->CurrentTrackID, 0);
  EXPECT_TRUE(Rows().empty());
}

TEST_F(MusicPlayerTest, VolumeIsClampedAndShownOnEverySlider) {
  Start({5.0});
  // The cases run in order on one player: the NaN case starts from the 0 left by the case before
  // it and must end at 0 too.
  struct Case {
    float set, is;
  } cases[] = {{0.4f, 0.4f}, {1.5f, 1.0f}, {-2.0f, 0.0f}, {kNaN, 0.0f}, {kInf, 1.0f}};
  for (const Case& c : cases) {
    player->SetVolume(c.set);
    EXPECT_FLOAT_EQ(player->Volume(), c.is) << c.set;
    for (auto& s : player->VolumeSlider) EXPECT_FLOAT_EQ(s->Value(), c.is) << c.set;
  }
  // One slider moved by the player sets the source alone.
  player->VolumeSlider[0]->SetValue(0.3f);
  EXPECT_FLOAT_EQ(player->Volume(), 0.3f);
  // Still 1 from the loop's last case: a moved slider does not write its value to the others, as
  // SetVolume does.
  EXPECT_FLOAT_EQ(player->VolumeSlider[1]->Value(), 1.0f);
}

TEST_F(MusicPlayerTest, DiscardGoesBackToTheStartState) {
  Start({5.0, 5.0});
  // Track 1, not 0, so that the return of the index to 0 can be seen.
  player->PlayTrack(1);
  player->Discard();
  EXPECT_EQ(source->Clip(), nullptr);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_FALSE(player->Playing);
  EXPECT_EQ(player->CurrentTrackID, 0);
  EXPECT_EQ(player->CurrentTrackTitle[0]->GetText(), "");
  EXPECT_EQ(player->CurrentTrackArtist[1]->GetText(), "");
  EXPECT_FLOAT_EQ(player->ProgressSlider->Value(), 0.0f);
}

// Tracks whose files are missing or hold no sound: their rows say so and they are skipped.
TEST_F(MusicPlayerTest, ATrackThatCannotPlayIsMarkedAndSkipped) {
  // Makes a track that names a file, unlike FromClip, which wraps a ready clip.
  auto track = [](std::string title, std::string file) {
    MusicTrack t;
    t.Title = std::move(title);
    t.Artist = "X";
    t.Clip = std::move(file);
    return t;
  };
  player->MusicTracks.push_back(track("Good", "music/EpochNine.ogg"));
  player->MusicTracks.push_back(track("Gone", "music/NoSuchTrack.ogg"));
  player->MusicTracks.push_back(track("Text", "music/Score.json"));
  player->MusicTracks.push_back(track("Outside", "../README.md"));
  object->SetActive(true);
  const auto rows = Rows();
  ASSERT_EQ(rows.size(), 4u);
  // Three failures share two texts: an absent file and a path leading up out of the assets both
  // read as missing, while a file that is there but holds no audio reads as unreadable.
  EXPECT_EQ(rows[1]->Length->GetText(), MusicPlayer::kMissingText);
  EXPECT_EQ(rows[2]->Length->GetText(), MusicPlayer::kUnreadableText);
  EXPECT_EQ(rows[3]->Length->GetText(), MusicPlayer::kMissingText);
  // Track 2 fails, then 3, and the search wraps to 0.
  rows[2]->Button->Press();
  EXPECT_EQ(player->CurrentTrackID, 0) << "on to the next that plays (wrapping)";
  EXPECT_TRUE(source->IsPlaying());
  player->PlayTrack(0);
  // Going back from 0 tries 3, 2 and 1, then arrives at 0 again, so the search has to include the
  // track it started from.
  player->PlayPreviousTrack();
  EXPECT_EQ(player->CurrentTrackID, 0) << "back past the three that cannot play";
  player->PlayTrack(1);
  player->PlayNextTrack();
  EXPECT_EQ(player->CurrentTrackID, 0);
}

TEST_F(MusicPlayerTest, AListOfTracksThatCannotPlayStaysSilent) {
  MusicTrack gone;
  gone.Title = "Gone";
  gone.Clip = "music/NoSuchTrack.ogg";
  // With no playable entry the skipping must give up after one round of the list, or it would
  // never return.
  player->MusicTracks = {gone, gone};
  object->SetActive(true);
  player->SetPlay(true);
  player->PlayNextTrack();
  Frames(3);
  EXPECT_EQ(source->Clip(), nullptr);
  EXPECT_FALSE(player->Playing);
}

// The player's fields are scene data: a copy made through the scene writer plays the same.
TEST_F(MusicPlayerTest, ItsFieldsSurviveTheSceneFormat) {
  MusicTrack t;
  t.Title = "Epoch Nine";
  t.Artist = "Velvet Lattice";
  t.Clip = "music/EpochNine.ogg";
  player->MusicTracks = {t, t};
  // The second of two tracks, so the index is in range and differs from the default 0.
  player->CurrentTrackID = 1;
  // The original was never activated, so the copy starts inactive too and its fields can be
  // checked before it wakes.
  GameObject* copy = engine::Templates::Instantiate(*object);
  auto* again = copy->GetComponent<MusicPlayer>();
  ASSERT_NE(again, nullptr);
  ASSERT_EQ(again->MusicTracks.size(), 2u);
  EXPECT_EQ(again->MusicTracks[1].Title, "Epoch Nine");
  EXPECT_EQ(again->MusicTracks[1].Artist, "Velvet Lattice");
  EXPECT_EQ(again->MusicTracks[1].Clip, "music/EpochNine.ogg");
  EXPECT_EQ(again->CurrentTrackID, 1);
  // A reference to a component within the copied object must point to the copy's own component,
  // while one to an object outside it, such as the row template, keeps its target.
  EXPECT_EQ(again->AudioSource.Get(), copy->GetComponent<engine::AudioSource>());
  EXPECT_EQ(again->MusicPrefab.Get(), player->MusicPrefab.Get());
  EXPECT_EQ(again->VolumeSlider.size(), 2u);
  EXPECT_EQ(again->PauseSprite, player->PauseSprite);
  copy->SetActive(true);
  // Both players refer to the same list, but only the copy has woken, so the two rows are its own.
  EXPECT_EQ(Rows().size(), 2u);
  again->PlayButton[0]->Press();
  EXPECT_TRUE(again->Playing);
  EXPECT_TRUE(copy->GetComponent<engine::AudioSource>()->IsPlaying());
}

// The desktop keeps and restores the player's state through its music part.
TEST_F(MusicPlayerTest, TheDesktopReachesThePlayerThroughItsMusicPart) {
  Start({10.0, 10.0, 10.0});
  auto* part = Managers::FindDesktopPart<Managers::IDesktopMusic>(object);
  ASSERT_NE(part, nullptr);
  // The order matters: PlayTrack starts playback, so the pause follows it, and progress is a
  // fraction of the current clip's length, so the clip has to be set first.
  part->PlayTrack(2);
  part->SetPlay(false);
  part->SetProgress(0.5f);
  part->SetVolume(0.25f);
  EXPECT_EQ(part->CurrentTrackID(), 2);
  EXPECT_FALSE(part->IsPlaying());
  EXPECT_FLOAT_EQ(part->Progress(), 0.5f);
  EXPECT_FLOAT_EQ(part->Volume(), 0.25f);
  EXPECT_EQ(player->CurrentTrackID, 2);
  EXPECT_FALSE(source->IsPlaying());
}

// A committed track, streamed: the exact length, seeking to a sample, and the memory of
// a playing source well under its bound and a twentieth of the whole file's PCM.
TEST_F(MusicPlayerTest, PlaysARealTrackStreamed) {
  MusicTrack t;
  t.Title = "Epoch Nine";
  t.Artist = "Velvet Lattice";
  t.Clip = "music/EpochNine.ogg";
  player->MusicTracks.push_back(t);
  engine::audio::PcmData whole;
  std::string error;
  ASSERT_TRUE(engine::audio::DecodeAudioFile(engine::Assets::Path(t.Clip), whole, error)) << error;
  // Only the size is kept. The decoded samples are freed before the first heap reading, so the
  // file's whole PCM counts in neither reading.
  const std::size_t wholeBytes = whole.samples.size() * sizeof(float);
  whole = {};
  malloc_trim(0);
  const struct mallinfo2 before = mallinfo2();

  object->SetActive(true);
  player->PlayTrack(0);
  const auto clip = source->Clip();
  ASSERT_TRUE(clip && clip->IsStreamed());
  // Samples() counts per channel, while the decoded buffer interleaves both channels of this
  // stereo file, hence the factor of 2.
  EXPECT_EQ(clip->Samples() * 2, static_cast<int64_t>(wholeBytes / sizeof(float)));
  Frames(30, 1.0f / 30.0f);
  // One second at 48000 samples per second, give or take 25 ms.
  EXPECT_NEAR(static_cast<double>(source->TimeSamples()), 48000.0, 1200.0);
  player->SetProgress(0.5f);
  // The seek lands on the exact sample, checked before a frame can move the position on.
  EXPECT_EQ(source->TimeSamples(), clip->Samples() / 2);
  Frames(15, 1.0f / 30.0f);
  EXPECT_NEAR(static_cast<double>(source->TimeSamples() - clip->Samples() / 2), 24000.0, 1200.0);
  // Decoding kept ahead of playback throughout, including after the jump to the middle.
  EXPECT_EQ(source->StreamUnderruns(), 0u);

  const struct mallinfo2 during = mallinfo2();
  // Large blocks that malloc maps directly are counted in hblkhd and not in uordblks, so both are
  // summed to catch big buffers as well.
  const std::size_t used = (during.uordblks + during.hblkhd) - (before.uordblks + before.hblkhd);
  // 2u << 20 is 2 MiB. The second bound scales with the file, so a player holding the whole
  // decoded track would exceed it.
  EXPECT_LE(used, 2u << 20);
  EXPECT_LE(used, wholeBytes / 20);
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay
