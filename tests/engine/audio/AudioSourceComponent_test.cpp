/*
 * Drives audio sources through the whole engine: each scene document is built into the active
 * scene, frames are stepped, and the source's state is read back. Nearly every test calls Build
 * first to get a component, then moves the clock with Frames or Seconds, because playback
 * positions advance with frames and not with the test's own running time. The expected end points
 * therefore rest on clip lengths set against counts of sixtieths of a second.
 */
#include "engine/audio/AudioSource.h"

#include <gtest/gtest.h>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioVideoSystem.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

class AudioSourceComponent : public test::EngineFixture {
 protected:
  // Builds one object carrying an AudioSource with the given fields.
  AudioSource* Build(const nlohmann::json& fields) {
    // The extra brace level around the object and around the component makes each a JSON array of
    // one entry; without it the list of pairs would be read as a bare object.
    nlohmann::json doc = {{"objects",
                           {{{"id", 1},
                             {"name", "Speaker"},
                             {"components", {{{"type", "AudioSource"}, {"id", 2}, {"fields", fields}}}}}}}};
    auto roots = SceneFile::Build(doc, "test", SceneManager::ActiveScene());
    return roots.front()->GetComponent<AudioSource>();
  }
  // Rounds to whole frames at 60 per second, so 0.2 becomes 12 frames and 0.05 becomes 3.
  // Durations shorter than half a frame step nothing.
  void Seconds(double seconds) { Frames(static_cast<int>(std::lround(seconds * 60.0))); }
};

TEST_F(AudioSourceComponent, SceneFieldsConfigureAndPlayOnAwakeStarts) {
  AudioSource* source = Build({{"Clip", "audio/Dismember.wav"}, {"Volume", 0.5}, {"Pitch", 2.0},
                               {"PlayOnAwake", true}});
  ASSERT_NE(source, nullptr);
  ASSERT_TRUE(source->Clip());
  EXPECT_EQ(source->Clip()->Name(), "Dismember");
  EXPECT_FLOAT_EQ(source->Volume(), 0.5f);
  EXPECT_FLOAT_EQ(source->Pitch(), 2.0f);
  EXPECT_TRUE(source->IsPlaying());
  EXPECT_TRUE(AudioVideoSystem::Installed());
  Seconds(0.2);  // 0.45 s at double speed lasts 0.225 s
  EXPECT_TRUE(source->IsPlaying());
  // 12 + 3 frames make 0.25 s, past the 0.225 s the clip lasts at this pitch.
  Seconds(0.05);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceComponent, OneShotsCountAsPlayingUntilTheyEnd) {
  AudioSource* source = Build({{"Clip", "audio/Select.wav"}});
  EXPECT_FALSE(source->IsPlaying());  // no play on awake by default
  source->PlayOneShot(source->Clip(), 0.2f);
  source->PlayOneShot(source->Clip(), 0.2f);
  EXPECT_TRUE(source->IsPlaying());
  Frames(5);  // 0.083 s of a 0.09 s sound
  EXPECT_TRUE(source->IsPlaying());
  // The sixth frame reaches 0.1 s, beyond the end of both voices, which started together.
  Frames(1);
  EXPECT_FALSE(source->IsPlaying());
}

TEST_F(AudioSourceComponent, CopiesKeepTheFields) {
  AudioSource* source = Build({{"Clip", "audio/Select.wav"}, {"Volume", 0.25}, {"Loop", true}});
  GameObject* copy = Templates::Instantiate(source->GetGameObject());
  auto* other = copy->GetComponent<AudioSource>();
  ASSERT_NE(other, source);
  EXPECT_EQ(other->ClipPath(), "audio/Select.wav");
  EXPECT_FLOAT_EQ(other->Volume(), 0.25f);
  EXPECT_TRUE(other->Loop());
  EXPECT_EQ(other->Clip(), source->Clip());  // one decoded clip for both
}

TEST_F(AudioSourceComponent, DisablingStopsAndADisabledSourceStaysSilent) {
  AudioSource* source = Build({{"Clip", "audio/Dismember.wav"}, {"Loop", true}});
  source->Play();
  Seconds(0.1);
  EXPECT_GT(source->TimeSamples(), 0);
  source->SetEnabled(false);
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(source->TimeSamples(), 0);
  // Capturing starts after the disabling, so the message looked for must come from the two play
  // calls below.
  LogCapture log;
  source->Play();
  source->PlayOneShot(source->Clip());
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_TRUE(log.Contains("disabled"));
}

TEST_F(AudioSourceComponent, UnknownClipWarnsAndPlaysNothing) {
  // The capture has to exist before Build, since the warning is raised while the scene is built.
  // Loading and the play on awake together may log it just once.
  LogCapture log;
  AudioSource* source = Build({{"Clip", "audio/NoSuchSound.wav"}, {"PlayOnAwake", true}});
  EXPECT_FALSE(source->IsPlaying());
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains("NoSuchSound"));
}

TEST_F(AudioSourceComponent, SeekInSamplesAndTimeFollowTheFrameClock) {
  AudioSource* source = Build({{"Clip", "audio/Dismember.wav"}});
  // Position 4410 is 0.1 s into a 44.1 kHz clip; six frames add another 4410 samples, giving 8820
  // / 44100 = 0.2 s.
  source->SetTimeSamples(4410);
  source->Play();
  Frames(6);  // 0.1 s of real time
  EXPECT_NEAR(static_cast<double>(source->TimeSamples()), 4410 + 4410, 1.0);
  EXPECT_NEAR(source->Time(), 0.2f, 1e-4f);
  Time::SetTimeScale(0.0f);  // game time stopped: sound goes on
  Frames(6);
  EXPECT_NEAR(source->Time(), 0.3f, 1e-4f);
}

TEST_F(AudioSourceComponent, ListenerVolumeIsGlobalAndResetWithTheEngine) {
  GameObject::Create("Ears")->AddComponent<AudioListener>();
  AudioListener::SetVolume(0.3f);
  EXPECT_FLOAT_EQ(audio::Audio::ListenerVolume(), 0.3f);
  AudioListener::SetVolume(2.0f);
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  // Moves away from 1 again, because the clamped value above equals the default and would hide a
  // reset that did nothing.
  AudioListener::SetVolume(0.3f);
  Engine::Get().Reset();
  EXPECT_FLOAT_EQ(AudioListener::Volume(), 1.0f);
  EXPECT_FALSE(AudioVideoSystem::Installed());
}

}  // namespace
}  // namespace engine
