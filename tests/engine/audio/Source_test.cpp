/*
 * Tests playback of decoded clips by one source on a mixer, with time supplied by hand. The null
 * backend turns the seconds passed to Update into mixed frames and reports the peak of its output,
 * so position and loudness can be checked without a device. Most tests set a clip, start it, run a
 * known time, and compare against arithmetic on the clip's own sample rate. Where exact output
 * samples matter, the mixer is called directly instead of through the backend.
 */
#include "engine/audio/Source.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/serial/Assets.h"

namespace engine::audio {
namespace {

// A clip of `seconds` holding one constant value, so the loudest output
// sample tells the gain it was played at.
std::shared_ptr<AudioClip> Constant(double seconds, float value = 0.5f, int frequency = 24000) {
  return AudioClip::FromPcm("constant", 1, frequency,
                            std::vector<float>(static_cast<std::size_t>(seconds * frequency), value));
}

// Gives each test a fresh mixer with a single source on it. That source holds the mixer's first
// channel, which is why the tests ask for one-shot counts on channel 1.
class AudioSourceTest : public ::testing::Test {
 protected:
  // Runs the null backend for `seconds` of frames of `step` seconds.
  void Run(double seconds, double step = 0.02) {
    // The last step is cut to what is left: 0.25 s in steps of 0.02 gives twelve full steps and
    // one of 0.01. The small margin keeps rounding in the sum from adding a stray step.
    for (double t = 0.0; t < seconds - 1e-9; t += step) backend.Update(std::min(step, seconds - t));
  }

  // Must stay ahead of the backend and the source: both are built on it, and members are destroyed
  // in reverse order, so the mixer outlives them.
  Mixer mixer;  // 48 kHz
  NullAudioBackend backend{mixer};
  Source source{mixer};
};

struct LengthCase {
  float pitch;
  double sounds;  // seconds the 0.5 s clip lasts at this pitch
};

class AudioOneShotLength : public AudioSourceTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(AudioOneShotLength, EndsAfterItsLengthOverPitch) {
  const LengthCase c = GetParam();
  source.SetPitch(c.pitch);
  source.PlayOneShot(Constant(0.5), 1.0f);
  EXPECT_TRUE(source.IsPlaying());
  // Stops 0.01 s short of the expected end; the next run crosses it by the same amount, which pins
  // the length to within a hundredth of a second either way.
  Run(c.sounds - 0.01, 0.01);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(mixer.OneShotCount(1), 1u);
  Run(0.02, 0.01);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(mixer.OneShotCount(1), 0u);
}

INSTANTIATE_TEST_SUITE_P(AudioPitches, AudioOneShotLength,
                         ::testing::Values(LengthCase{1.0f, 0.5}, LengthCase{2.0f, 0.25}, LengthCase{0.5f, 1.0},
                                           LengthCase{0.7f, 0.5 / 0.7}));

TEST_F(AudioSourceTest, TimeSamplesFollowFrameTimeAndPitch) {
  source.SetClip(Constant(1.0));  // 24 kHz clip on a 48 kHz mixer
  source.Play();
  Run(0.1);
  // Positions count the clip's samples, not the mixer's frames: 0.1 s x 24000 = 2400, although
  // 4800 frames were mixed.
  EXPECT_EQ(source.TimeSamples(), 2400);
  EXPECT_NEAR(source.Time(), 0.1f, 1e-6f);
  source.SetPitch(0.5f);
  Run(0.2);
  // At half pitch, 0.2 s covers 0.2 x 24000 x 0.5 = 2400 more samples.
  EXPECT_EQ(source.TimeSamples(), 2400 + 2400);
  // Odd frame steps do not drift: 30 frames of 1/60 s are half a second.
  source.SetPitch(1.0f);
  // Playing a clip that already sounds restarts it, so the count below begins at zero: 30 frames x
  // 400 samples = 12000.
  source.Play();
  for (int i = 0; i < 30; ++i) backend.Update(1.0 / 60.0);
  EXPECT_NEAR(static_cast<double>(source.TimeSamples()), 12000.0, 1.0);
}

TEST_F(AudioSourceTest, ClipEndsAndTimeReturnsToZero) {
  source.SetClip(Constant(0.3));
  source.Play();
  Run(0.29, 0.01);
  EXPECT_TRUE(source.IsPlaying());
  Run(0.02, 0.01);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 0);
}

TEST_F(AudioSourceTest, LoopWrapsAround) {
  source.SetClip(Constant(0.5));
  source.SetLoop(true);
  source.Play();
  Run(1.6);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_NEAR(static_cast<double>(source.TimeSamples()), 2400.0, 1.0);  // 1.6 s mod 0.5 s = 0.1 s
}

TEST_F(AudioSourceTest, PauseHoldsUnPauseResumesStopRewinds) {
  source.SetClip(Constant(1.0));
  source.Play();
  Run(0.2);
  source.Pause();
  EXPECT_FALSE(source.IsPlaying());
  // Time passes while paused, yet the position must stay at 0.2 x 24000 = 4800.
  Run(0.5);
  EXPECT_EQ(source.TimeSamples(), 4800);
  EXPECT_EQ(backend.LastPeak(), 0.0f);
  source.UnPause();
  EXPECT_TRUE(source.IsPlaying());
  Run(0.1);
  EXPECT_EQ(source.TimeSamples(), 7200);
  // Adds a voice long enough to be still sounding, so the empty count below is due to Stop, which
  // ends one-shots as well as the clip.
  source.PlayOneShot(Constant(1.0), 1.0f);
  source.Stop();
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 0);
  EXPECT_EQ(mixer.OneShotCount(1), 0u);
}

TEST_F(AudioSourceTest, PlayRestartsAPlayingClipResumesAPausedOneStartsAnIdleOneWhereSought) {
  source.SetClip(Constant(1.0));
  source.Play();
  Run(0.5);
  source.Play();
  EXPECT_EQ(source.TimeSamples(), 0);
  Run(0.1);
  source.Pause();
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 2400);

  source.Stop();
  source.SetTimeSamples(18000);  // 0.75 s
  source.Play();
  EXPECT_EQ(source.TimeSamples(), 18000);
  // A quarter second remains after 18000 of 24000 samples: at 0.24 s the clip still plays, at 0.26
  // s it has ended.
  Run(0.24, 0.01);
  EXPECT_TRUE(source.IsPlaying());
  Run(0.02, 0.01);
  EXPECT_FALSE(source.IsPlaying());

  source.SetTimeSamples(1'000'000);  // clamped to the last sample
  EXPECT_EQ(source.TimeSamples(), 23999);
  source.SetTimeSamples(-5);
  EXPECT_EQ(source.TimeSamples(), 0);
}

TEST_F(AudioSourceTest, IsPlayingCountsOneShotVoices) {
  source.SetClip(Constant(0.2));
  source.PlayOneShot(Constant(0.5), 1.0f);
  source.PlayOneShot(Constant(0.5), 1.0f);
  EXPECT_TRUE(source.IsPlaying());  // the clip itself was never started
  EXPECT_EQ(mixer.OneShotCount(1), 2u);
  // The first two voices end at 0.5 s and the third, started at 0.25 s, at 0.75 s. The checks at
  // 0.55 s and 0.8 s therefore find one voice and then none.
  Run(0.25);
  source.PlayOneShot(Constant(0.5), 1.0f);  // a third voice over the two
  EXPECT_EQ(mixer.OneShotCount(1), 3u);
  Run(0.3);
  EXPECT_EQ(mixer.OneShotCount(1), 1u);
  EXPECT_TRUE(source.IsPlaying());
  Run(0.25);
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(AudioSourceTest, VolumeScalesEveryVoiceAlsoWhileSounding) {
  const auto clip = Constant(2.0, 0.5f);
  source.SetVolume(0.8f);
  source.PlayOneShot(clip, 0.5f);
  Run(0.1);
  // Peak is sample value x source volume x the one-shot's own volume: 0.5 x 0.8 x 0.5 = 0.2.
  // Halving the source volume gives 0.1, a second voice brings back 0.2, and the master volume of
  // 0.5 halves that again.
  EXPECT_FLOAT_EQ(backend.LastPeak(), 0.5f * 0.8f * 0.5f);
  source.SetVolume(0.4f);  // applies to the voice already sounding
  Run(0.1);
  EXPECT_FLOAT_EQ(backend.LastPeak(), 0.5f * 0.4f * 0.5f);
  source.PlayOneShot(clip, 0.5f);  // two voices add up
  Run(0.1);
  EXPECT_FLOAT_EQ(backend.LastPeak(), 2 * 0.5f * 0.4f * 0.5f);
  mixer.SetMasterVolume(0.5f);
  Run(0.1);
  EXPECT_FLOAT_EQ(backend.LastPeak(), 0.5f * 2 * 0.5f * 0.4f * 0.5f);
}

TEST_F(AudioSourceTest, ValuesAreClampedAndNaNIsSilence) {
  struct Case {
    float in;
    float volume;
    float pitch;
  };
  // Volume is held within 0 to 1 and pitch within 0 to 3, so 2 is cut for volume but kept for
  // pitch. NaN becomes 0 for both.
  for (const Case c : {Case{-1.0f, 0.0f, 0.0f}, Case{2.0f, 1.0f, 2.0f}, Case{5.0f, 1.0f, 3.0f},
                       Case{std::nanf(""), 0.0f, 0.0f}}) {
    SCOPED_TRACE(c.in);
    source.SetVolume(c.in);
    source.SetPitch(c.in);
    EXPECT_EQ(source.Volume(), c.volume);
    EXPECT_EQ(source.Pitch(), c.pitch);
  }
  source.SetVolume(std::nanf(""));
  // The last case left the pitch at 0, so it is set back to 1 to let the voice advance.
  source.SetPitch(1.0f);
  source.PlayOneShot(Constant(1.0), std::nanf(""));
  Run(0.1);
  EXPECT_EQ(backend.LastPeak(), 0.0f);
  EXPECT_TRUE(source.IsPlaying());  // silent voices still keep time
}

TEST_F(AudioSourceTest, StereoClipKeepsItsSidesAndMonoFeedsBoth) {
  // Four interleaved frames at the mixer's own rate, so at pitch 1 each output frame is one input
  // frame with no interpolation.
  auto stereo = AudioClip::FromPcm("sides", 2, 48000, {0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f, 0.25f, -0.5f});
  source.SetClip(stereo);
  source.Play();
  std::vector<float> out(4 * 2);
  mixer.Mix(out.data(), 4);
  for (int i = 0; i < 4; ++i) {
    EXPECT_FLOAT_EQ(out[2 * i], 0.25f);
    EXPECT_FLOAT_EQ(out[2 * i + 1], -0.5f);
  }
  source.SetClip(AudioClip::FromPcm("mono", 1, 48000, {0.3f, 0.3f}));
  source.Play();
  mixer.Mix(out.data(), 1);
  EXPECT_FLOAT_EQ(out[0], 0.3f);
  EXPECT_FLOAT_EQ(out[1], 0.3f);
}

TEST_F(AudioSourceTest, PitchResamplesBetweenSamples) {
  // A ramp 0, 1, 2, 3 at half speed reads 0, 0.5, 1, 1.5, ...
  source.SetClip(AudioClip::FromPcm("ramp", 1, 48000, {0.0f, 0.1f, 0.2f, 0.3f}));
  source.SetPitch(0.5f);
  source.Play();
  std::vector<float> out(4 * 2);
  mixer.Mix(out.data(), 4);
  // Output frame i reads clip position i x 0.5; frame 1 falls between 0.0 and 0.1 and yields 0.05.
  const float expected[] = {0.0f, 0.05f, 0.1f, 0.15f};
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(out[2 * i], expected[i], 1e-6f);
}

TEST_F(AudioSourceTest, NothingPlaysWithoutAPlayableClip) {
  source.Play();
  EXPECT_FALSE(source.IsPlaying());
  source.SetClip(AudioClip::FromFile("/nonexistent/missing.wav"));
  source.Play();
  source.PlayOneShot(source.Clip(), 1.0f);
  source.PlayOneShot(nullptr, 1.0f);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 0);
}

TEST_F(AudioSourceTest, ClipLoadedLaterPlaysAndChangingClipStopsIt) {
  auto lazy = AudioClip::FromFile(engine::Assets::Root() + "/audio/Select.wav", /*preload=*/false);
  source.SetClip(lazy);
  lazy->LoadAudioData();  // loaded by someone else after it was set
  // The clip had no samples when it was set, so Play has to look at its present state rather than
  // at what SetClip saw.
  source.Play();
  EXPECT_TRUE(source.IsPlaying());
  source.SetClip(Constant(1.0));
  EXPECT_FALSE(source.IsPlaying());
}

TEST(AudioSourceChannels, EachSourceHoldsOneChannelForItsLifetime) {
  Mixer mixer;
  {
    // Both sources leave scope before the mixer does, and each gives its channel back as it is
    // destroyed.
    Source a(mixer), b(mixer);
    EXPECT_EQ(mixer.ChannelCount(), 2u);
  }
  EXPECT_EQ(mixer.ChannelCount(), 0u);
}

}  // namespace
}  // namespace engine::audio
