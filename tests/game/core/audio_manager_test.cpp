/*
 * Plays sound effects and fades music through the manager's static calls and checks the resulting
 * audio sources. Effects are found by name, scaled by their base volume and pitch, and announced
 * through OnPlaySound, which the fixture records. Music tracks run together and are swapped by
 * volume, with the active track's name and the fading flag held as static state. That state
 * outlives a manager, so the fixture resets it before each test.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "game/core/AudioManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using Varnholt::Strideon::Systems::AudioManager;
using engine::AudioSource;
using engine::GameObject;

// One announced effect with the arguments the caller passed, before base volume and pitch are
// applied.
struct Played {
  std::string name;
  bool skip, oneShot;
  float volume, pitch;
};

// An audio manager on the null backend with the two effects of the game and
// two looping music tracks "TrackA" (base volume 1) and "TrackB" (base 0.8).
class AudioManagerTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    AudioManager::ActiveMusic.reset();
    AudioManager::Fading = false;
    AudioManager::OnPlaySound.Add(engine::HandlerKey::Tagged(this, &played),
                                  [this](const std::string& n, bool s, bool o, float v, float p) {
                                    played.push_back({n, s, o, v, p});
                                  });
  }
  void TearDown() override {
    // The handler captures this fixture, so it has to go before the fixture does. Removal needs
    // the same key, made from the fixture and the address of its list.
    AudioManager::OnPlaySound.Remove(engine::HandlerKey::Tagged(this, &played));
    EngineFixture::TearDown();
  }

  AudioSource* Effect(const std::string& name, const std::string& clip) {
    auto* src = GameObject::Create(name)->AddComponent<AudioSource>();
    src->SetClipPath(clip);
    return src;
  }
  AudioSource* Track(const std::string& clipName, float seconds = 1.0f) {
    auto* src = GameObject::Create("Music " + clipName)->AddComponent<AudioSource>();
    // A synthetic mono clip at 8000 samples per second, 8000 samples for the default second, so
    // music tests need no files.
    src->SetClip(engine::AudioClip::FromPcm(clipName, 1, 8000,
                                            std::vector<float>(static_cast<size_t>(8000 * seconds), 0.1f)));
    src->SetLoop(true);
    // Tracks start silent; a test that needs one audible raises it itself.
    src->SetVolume(0.0f);
    return src;
  }
  AudioManager* Manager(bool withMusic = true) {
    dismember = Effect("Dismember", "audio/Dismember.wav");
    select = Effect("Select", "audio/Select.wav");
    auto* m = GameObject::Create("AudioManager")->AddComponent<AudioManager>();
    // The numbers are base volume and base pitch. Select gets 0.5 and 2 so that a missing factor
    // shows up. The lists are filled after AddComponent, so the manager has to read them when
    // called, not when created.
    m->SoundFX = {{dismember, 1.0f, 1.0f}, {select, 0.5f, 2.0f}};
    if (withMusic) {
      trackA = Track("TrackA");
      trackB = Track("TrackB");
      m->Music = {{trackA, 1.0f, 1.0f}, {trackB, 0.8f, 1.0f}};
    }
    return m;
  }

  std::vector<Played> played;
  AudioSource* dismember = nullptr;
  AudioSource* select = nullptr;
  AudioSource* trackA = nullptr;
  AudioSource* trackB = nullptr;
};

TEST_F(AudioManagerTest, SkipIfPlayingWaitsForTheOneShotVoice) {
  Manager();
  AudioManager::PlayAudioEffect("Dismember", true, true, 1.0f, 0.95f);
  ASSERT_TRUE(dismember->IsPlaying());
  AudioManager::PlayAudioEffect("Dismember", true, true, 1.0f, 0.9f);
  ASSERT_EQ(played.size(), 1u) << "the second call does nothing while the first sound plays";
  EXPECT_FLOAT_EQ(dismember->Pitch(), 0.95f) << "nor does it change the source";
  // 60 frames are one second.
  Frames(60);  // the 0.45 s sound has ended
  ASSERT_FALSE(dismember->IsPlaying());
  AudioManager::PlayAudioEffect("Dismember", true, true, 1.0f, 0.9f);
  EXPECT_EQ(played.size(), 2u);
  EXPECT_TRUE(dismember->IsPlaying());
}

TEST_F(AudioManagerTest, OneShotLayersOverASoundingVoiceWithScaledVolumeAndPitch) {
  Manager();
  AudioManager::PlayAudioEffect("Select", false, true, 0.2f, 0.7f);
  Frames(2);
  AudioManager::PlayAudioEffect("Select", false, true, 0.2f, 0.7f);
  ASSERT_EQ(played.size(), 2u);
  EXPECT_EQ(played[1].name, "Select");
  EXPECT_FALSE(played[1].skip);
  EXPECT_TRUE(played[1].oneShot);
  EXPECT_FLOAT_EQ(played[1].volume, 0.2f);
  EXPECT_FLOAT_EQ(played[1].pitch, 0.7f);
  // The source gets the scaled values, 0.1 and 1.4, while the event above carried the plain 0.2
  // and 0.7.
  EXPECT_FLOAT_EQ(select->Volume(), 0.2f * 0.5f);
  EXPECT_FLOAT_EQ(select->Pitch(), 0.7f * 2.0f);
  EXPECT_TRUE(select->IsPlaying());
  Frames(2);
  EXPECT_EQ(select->TimeSamples(), 0) << "one-shots layer over the source; its own voice never starts";
}

TEST_F(AudioManagerTest, UnknownNameIsAnErrorThatPlaysAndCachesNothing) {
  auto* m = Manager();
  EXPECT_THROW(AudioManager::PlayAudioEffect("Nope", false, true, 1.0f, 1.0f), engine::Error);
  EXPECT_TRUE(played.empty());
  // Nothing was cached: an effect of that name added later is found.
  m->SoundFX.push_back({Effect("Nope", "audio/Select.wav"), 1.0f, 1.0f});
  AudioManager::PlayAudioEffect("Nope", false, true, 1.0f, 1.0f);
  EXPECT_EQ(played.size(), 1u);
}

TEST_F(AudioManagerTest, SharedNameKeepsPlayingTheFirstEffect) {
  auto* m = Manager();
  auto* second = Effect("Select", "audio/Select.wav");
  m->SoundFX.push_back({second, 1.0f, 1.0f});
  // The first call ties the name to the first effect. After the swap a new search through the list
  // would meet the second one first, so the later call shows that the tie is used.
  AudioManager::PlayAudioEffect("Select", false, false, 1.0f, 1.0f);
  // Even with the order changed afterwards, the cached first one plays.
  std::swap(m->SoundFX[1], m->SoundFX[2]);
  AudioManager::PlayAudioEffect("Select", false, false, 1.0f, 1.0f);
  EXPECT_TRUE(select->IsPlaying());
  EXPECT_FALSE(second->IsPlaying());
}

// The static calls may come before any manager exists and then do nothing; the fade must not even
// record an active track.
TEST_F(AudioManagerTest, NothingHappensBeforeAManagerExists) {
  AudioManager::PlayAudioEffect("Dismember", true, true, 1.0f, 1.0f);
  EXPECT_TRUE(played.empty());
  EXPECT_FALSE(AudioManager::MusicStarted());
  AudioManager::FadeMusicIn("TrackA", 1.0f);
  EXPECT_FALSE(AudioManager::ActiveMusic.has_value());
  AudioManager::SetMusicVolume(0.5f);  // no manager: no error either
}

TEST_F(AudioManagerTest, StartMusicStartsEveryTrackTogetherAtTheEndOfTheFrame) {
  Manager(false);
  EXPECT_TRUE(AudioManager::MusicStarted()) << "no tracks count as started";
  AudioManager::StartMusic();
  // With no tracks to start, no routine may be left waiting.
  EXPECT_EQ(engine::RoutineScheduler::Count(), 0);

  auto* m = AudioManager::Instance();
  m->Music = {{Track("TrackA"), 1.0f, 1.0f}, {Track("TrackB"), 0.8f, 1.0f}};
  EXPECT_FALSE(AudioManager::MusicStarted());
  AudioManager::StartMusic();
  // StartMusic only schedules the start, so nothing plays until the frame has run.
  EXPECT_FALSE(AudioManager::MusicStarted());
  Frames(1);
  EXPECT_TRUE(AudioManager::MusicStarted());
  AudioManager::StartMusic();  // all playing: nothing to do
  EXPECT_EQ(engine::RoutineScheduler::Count(), 0);
}

TEST_F(AudioManagerTest, FadeSwapsTracksAndBlocksSetMusicVolumeMeanwhile) {
  Manager();
  trackA->SetVolume(1.0f);
  engine::Time::SetTimeScale(0.0f);  // the fade runs on real time: a paused game fades too
  AudioManager::FadeMusicIn("TrackB", 2.0f);
  EXPECT_EQ(AudioManager::ActiveMusic, "TrackB");
  EXPECT_TRUE(AudioManager::Fading);
  // One second into a two-second fade, so the new track lies strictly between silence and its base
  // volume of 0.8.
  Frames(60);
  const float during = trackB->Volume();
  EXPECT_GT(during, 0.0f);
  EXPECT_LT(during, 0.8f);
  AudioManager::SetMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(trackB->Volume(), during) << "ignored while fading";
  // 130 frames in total are about 2.17 s, past the end of the fade.
  Frames(70);
  EXPECT_FALSE(AudioManager::Fading);
  // The track that faded out keeps playing silently; a swap changes volumes and does not stop it.
  EXPECT_TRUE(trackA->IsPlaying());
  EXPECT_LT(trackA->Volume(), 0.01f);
  EXPECT_NEAR(trackB->Volume(), 0.8f, 0.01f);
  AudioManager::SetMusicVolume(0.5f);
  // The set volume is multiplied by the track's base: 0.5 times 0.8. The other track stays silent.
  EXPECT_FLOAT_EQ(trackB->Volume(), 0.4f);
  EXPECT_LT(trackA->Volume(), 0.01f);
}

TEST_F(AudioManagerTest, FadeTimeZeroSetsTheVolumesAtOnce) {
  Manager();
  trackA->SetVolume(1.0f);
  // Zero seconds is handled as an immediate swap: dividing elapsed time by it could give NaN
  // volumes, which the last check rules out.
  AudioManager::FadeMusicIn("TrackB", 0.0f);
  EXPECT_FALSE(AudioManager::Fading);
  EXPECT_FLOAT_EQ(trackA->Volume(), 0.0f);
  EXPECT_FLOAT_EQ(trackB->Volume(), 0.8f);
  EXPECT_FALSE(std::isnan(trackB->Volume()));
}

TEST_F(AudioManagerTest, NegativeFadeTimeChangesNothing) {
  Manager();
  trackA->SetVolume(1.0f);
  AudioManager::FadeMusicIn("TrackB", -1.0f);
  // Two frames give a routine, had one been started, the chance to touch the volumes.
  Frames(2);
  EXPECT_FALSE(AudioManager::Fading);
  EXPECT_FLOAT_EQ(trackA->Volume(), 1.0f);
  EXPECT_FLOAT_EQ(trackB->Volume(), 0.0f);
}

TEST_F(AudioManagerTest, SetMusicVolumeWithoutAnActiveTrackIsAnError) {
  Manager();
  EXPECT_THROW(AudioManager::SetMusicVolume(0.5f), engine::Error);
  // The fade accepts a name that matches no track; the error comes with the next SetMusicVolume,
  // which needs that track.
  AudioManager::FadeMusicIn("Missing", 0.0f);
  EXPECT_THROW(AudioManager::SetMusicVolume(0.5f), engine::Error);
  EXPECT_FLOAT_EQ(trackA->Volume(), 0.0f);
}

TEST_F(AudioManagerTest, ManagerDestroyedMidFadeLeavesNoFadeBehind) {
  auto* m = Manager();
  AudioManager::FadeMusicIn("TrackB", 2.0f);
  Frames(10);
  ASSERT_TRUE(AudioManager::Fading);
  engine::DestroyImmediate(&m->GetGameObject());
  // The flag is cleared during destruction, without a further frame. Left set, it would make later
  // SetMusicVolume calls do nothing, as no routine would remain to clear it.
  EXPECT_FALSE(AudioManager::Fading);
  EXPECT_EQ(AudioManager::Instance(), nullptr);
}

TEST_F(AudioManagerTest, ManagerOutlivesSceneLoads) {
  Manager();
  engine::SceneManager::LoadScene("Game");
  ASSERT_NE(AudioManager::Instance(), nullptr);
  // The manager's object sits in the persistent scene, which loading another scene does not
  // unload.
  EXPECT_TRUE(AudioManager::Instance()->GetGameObject().GetScene()->IsPersistent());
}

}  // namespace
