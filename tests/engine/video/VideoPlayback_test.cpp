/*
 * Drives a player by hand, one Update per frame, and checks its clock, end event, errors, pictures
 * and sound. The first group runs in both modes, since decoding and time-only playback must agree
 * on timing and on which files are refused. The later tests look at what decoding adds, namely
 * converted pictures and a soundtrack in the mixer, and at the time-only mode's lack of both. No
 * real time passes, so results depend on the steps alone.
 */
#include "engine/video/VideoPlayback.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/audio/NullAudioBackend.h"
#include "engine/serial/Assets.h"

namespace engine::video {
namespace {

const std::string kAssets = engine::Assets::Root();
const std::string kIntro = kAssets + "/video/intro.webm";
constexpr double kFrame = 1.0 / 30.0;

// A player with its own mixer and a null backend, counting its events.
class VideoPlaybackTest : public ::testing::TestWithParam<VideoPlayback::Mode> {
 protected:
  void SetUp() override {
    player.onEnd = [this] { ++ends; };
    player.onError = [this](const std::string& message) { errors.push_back(message); };
  }
  // Runs frames of `step` seconds (sound too) for `seconds`.
  void Run(double seconds, double step = kFrame) {
    // Adding up steps leaves t a hair off the exact sum; the 1e-9 slack keeps that from adding a
    // frame. 12.9 s is then exactly 387 steps of 1/30 s.
    for (double t = 0.0; t < seconds - 1e-9; t += step) {
      player.Update(step);
      backend.Update(step);
    }
  }

  // The backend and the player both refer to the mixer, so it is declared first: members are
  // destroyed in reverse order and the mixer goes last.
  audio::Mixer mixer;
  audio::NullAudioBackend backend{mixer};
  VideoPlayback player{GetParam(), &mixer};
  int ends = 0;
  std::vector<std::string> errors;
};

TEST_P(VideoPlaybackTest, PlaysToTheEndOnceAndStops) {
  player.SetPath(kIntro);
  player.Play();
  ASSERT_TRUE(errors.empty()) << errors.front();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_NEAR(player.Length(), 15.0, 0.05);
  Run(12.9);
  EXPECT_NEAR(player.Time(), 12.9, 1e-6);
  EXPECT_EQ(ends, 0);
  // Stops just short of the end. With a length of 15 s the remaining 2.05 s round up to 62 steps,
  // which puts the clock at about 14.967 s.
  Run(player.Length() - 12.9 - 0.05);
  EXPECT_EQ(ends, 0);
  EXPECT_TRUE(player.IsPlaying());
  Run(0.1);
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(player.IsPlaying());
  EXPECT_EQ(player.GetState(), VideoPlayback::State::Ended);
  // The last step overshoots the end, but the clock is held at the length.
  EXPECT_DOUBLE_EQ(player.Time(), player.Length());
  EXPECT_EQ(player.FrameIndex(), 224);
  // Updates after the end must not raise the event again.
  Run(1.0);
  EXPECT_EQ(ends, 1);
  player.Stop();
  EXPECT_EQ(player.Time(), 0.0);
  EXPECT_TRUE(errors.empty());
}

TEST_P(VideoPlaybackTest, PlayAfterTheEndStartsOver) {
  player.SetPath(kIntro);
  player.Play();
  // 61 steps of 0.25 s reach 15.25 s, past the end of the clip.
  Run(15.2, 0.25);
  ASSERT_EQ(ends, 1);
  player.Play();
  EXPECT_TRUE(player.IsPlaying());
  EXPECT_EQ(player.Time(), 0.0);
  EXPECT_EQ(player.FrameIndex(), 0);
}

TEST_P(VideoPlaybackTest, PauseHoldsTimeStopRewinds) {
  player.SetPath(kIntro);
  player.Play();
  Run(1.0, 0.25);
  player.Pause();
  EXPECT_FALSE(player.IsPlaying());
  Run(1.0, 0.25);
  // Steps of 0.25 s are exact in binary, so the sums can be compared without a tolerance.
  EXPECT_DOUBLE_EQ(player.Time(), 1.0);
  player.Play();
  Run(0.5, 0.25);
  EXPECT_DOUBLE_EQ(player.Time(), 1.5);
  // 1.5 s at 15 pictures per second is 22.5, rounded down to the picture already due.
  EXPECT_EQ(player.FrameIndex(), 22);
  player.Stop();
  EXPECT_EQ(player.Time(), 0.0);
  Run(1.0);
  EXPECT_EQ(player.Time(), 0.0);
  player.Play();
  EXPECT_EQ(player.FrameIndex(), 0);
}

TEST_P(VideoPlaybackTest, LoopingRaisesTheEndEachTimeRound) {
  player.SetPath(kIntro);
  player.SetLooping(true);
  player.Play();
  Run(31.0, 0.5);
  EXPECT_EQ(ends, 2);
  EXPECT_TRUE(player.IsPlaying());
  // The overshoot carries over into the next round instead of being dropped: 31 s into a 15 s clip
  // is two ends and 1 s of the third round.
  EXPECT_NEAR(player.Time(), 31.0 - 2 * player.Length(), 1e-6);
}

TEST_P(VideoPlaybackTest, UnplayableFilesRaiseTheErrorAndNeverPlay) {
  const std::string dir = ::testing::TempDir();
  const std::string garbage = dir + "/video_garbage.webm";
  {
    std::ofstream out(garbage, std::ios::binary);
    // The bytes are computed, not random, so each run tests the same garbage. The enclosing block
    // closes the file before the player opens it.
    for (int i = 0; i < 8192; ++i) out.put(static_cast<char>((i * 2654435761u) >> 13));
  }
  const std::string empty = dir + "/video_empty.mp4";
  std::ofstream(empty, std::ios::binary).close();
  // One player goes through all the cases, so a failed file must also leave it able to report the
  // next one. Time-only mode has to refuse the same files although it shows no pictures.
  for (const std::string& path : {std::string("/nonexistent/intro.webm"), garbage, empty,
                                  kAssets + "/audio/Select.wav" /* sound, no pictures */, std::string()}) {
    SCOPED_TRACE(path);
    errors.clear();
    ends = 0;
    player.SetPath(path);
    player.Play();
    // SetPath and Play together raise the error once, not once each.
    EXPECT_EQ(errors.size(), 1u);
    EXPECT_FALSE(player.IsPlaying());
    Run(20.0, 1.0);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(player.Time(), 0.0);
    EXPECT_FALSE(player.IsPrepared());
  }
}

INSTANTIATE_TEST_SUITE_P(Video, VideoPlaybackTest,
                         ::testing::Values(VideoPlayback::Mode::Decode, VideoPlayback::Mode::TimeOnly),
                         [](const auto& info) {
                           // The name becomes the last part of the test's name, as in
                           // PlayAfterTheEndStartsOver/TimeOnly; GoogleTest wants letters, digits
                           // or underscores there.
                           return info.param == VideoPlayback::Mode::Decode ? "Decode" : "TimeOnly";
                         });

class VideoPlaybackDecode : public ::testing::Test {
 protected:
  audio::Mixer mixer;
  audio::NullAudioBackend backend{mixer};
  VideoPlayback player{VideoPlayback::Mode::Decode, &mixer};
};

TEST_F(VideoPlaybackDecode, ShowsThePictureDueAndConvertsOnlyThat) {
  player.SetPath(kIntro);
  ASSERT_TRUE(player.Prepare());
  EXPECT_EQ(player.FrameIndex(), 0);  // the first picture is ready before playing
  // The counter goes up with each converted picture, so a caller can compare it with the value it
  // last saw to know whether the image changed.
  EXPECT_EQ(player.ImageCounter(), 1u);
  EXPECT_EQ(player.Image().width, 640);
  EXPECT_EQ(player.Image().height, 360);
  player.Play();
  player.Update(0.05);
  EXPECT_EQ(player.FrameIndex(), 0);  // the second picture is due at 1/15 s
  // The clock is now at 0.07 s, just past 1/15 s (0.0667 s).
  player.Update(0.02);
  EXPECT_EQ(player.FrameIndex(), 1);
  EXPECT_EQ(player.ImageCounter(), 2u);
  player.Update(10.0 - 0.07);  // a long frame skips ahead
  EXPECT_EQ(player.FrameIndex(), 150);
  // From picture 1 to 150 the counter moves by one: the 148 pictures between them were passed over
  // without being converted.
  EXPECT_EQ(player.ImageCounter(), 3u);
  EXPECT_EQ(player.Image().rgba.size(), 640u * 360u * 4u);
}

TEST_F(VideoPlaybackDecode, SoundTrackPlaysThroughTheMixer) {
  player.SetPath(kIntro);
  player.SetAudioVolume(0.5f);
  player.Play();
  ASSERT_TRUE(player.HasSound());
  EXPECT_TRUE(player.Sound()->IsPlaying());
  EXPECT_FLOAT_EQ(player.Sound()->Volume(), 0.5f);
  for (int i = 0; i < 60; ++i) {
    player.Update(kFrame);
    backend.Update(kFrame);
  }
  EXPECT_GT(backend.LastPeak(), 0.0f);
  // Sound and picture clocks are advanced separately, by the backend and by Update; after 2 s they
  // may be at most 10 ms apart.
  EXPECT_NEAR(player.Sound()->Time(), player.Time(), 0.01);
  player.Pause();
  EXPECT_FALSE(player.Sound()->IsPlaying());
  player.Stop();
  EXPECT_EQ(player.Sound()->TimeSamples(), 0);
}

// Skipping the intro stops its soundtrack mid-wave: the sound fades out over a few
// milliseconds instead of jumping to silence between two samples.
TEST_F(VideoPlaybackDecode, AStoppedSoundTrackFadesInsteadOfClicking) {
  player.SetPath(kIntro);
  player.Play();
  ASSERT_TRUE(player.HasSound());
  for (int i = 0; i < 30; ++i) player.Update(kFrame);
  // Mixed the way the sound card's thread pulls it, up to a loud sample.
  std::vector<float> before(2 * 256), after(2 * 512);
  // Samples are interleaved stereo, so 256 frames fill 512 floats and size() - 2 is the left
  // channel of the last frame.
  float ownStep = 0;
  // Mixes until a chunk ends on a loud left sample, so that a cut there would be audible. The
  // buffer starts as zeros, which lets the loop begin; 400 chunks is the limit.
  for (int chunk = 0; chunk < 400 && std::abs(before[before.size() - 2]) < 0.05f; ++chunk) {
    mixer.Mix(before.data(), 256);
    // Remembers the largest jump between neighbouring left samples of the soundtrack itself, as
    // the yardstick for the jumps after Stop.
    for (std::size_t i = 2; i < before.size(); i += 2) ownStep = std::max(ownStep, std::abs(before[i] - before[i - 2]));
  }
  ASSERT_GE(std::abs(before[before.size() - 2]), 0.05f) << "no loud sample in the soundtrack";
  player.Stop();
  mixer.Mix(after.data(), 512);
  // The first jump to measure is the one across the join, from the last sample before Stop to the
  // first after it.
  float step = std::abs(after[0] - before[before.size() - 2]);
  for (std::size_t i = 2; i < after.size(); i += 2) step = std::max(step, std::abs(after[i] - after[i - 2]));
  EXPECT_LE(step, ownStep + 0.01f);
  // The fade has to be over, at exact silence, within these 512 frames.
  EXPECT_EQ(after[after.size() - 2], 0.0f);
}

TEST_F(VideoPlaybackDecode, CutOffFilePlaysWhatItHoldsAndStillEnds) {
  // The first 120 kB of the intro: the container states 15 s, the pictures
  // stop after about 6.6 s. The last one stays on show until the stated end.
  const std::string cut = ::testing::TempDir() + "/video_cut.webm";
  {
    std::ifstream in(kIntro, std::ios::binary);
    std::vector<char> head(120000);
    in.read(head.data(), static_cast<std::streamsize>(head.size()));
    // Writes what was actually read, so a source shorter than the buffer would add no zero bytes.
    // The temporary stream closes at the end of the statement, before the player opens the file.
    std::ofstream(cut, std::ios::binary).write(head.data(), in.gcount());
  }
  int ends = 0, errors = 0;
  player.onEnd = [&] { ++ends; };
  player.onError = [&](const std::string&) { ++errors; };
  player.SetPath(cut);
  player.Play();
  // 240 steps of 1/15 s make 16 s, enough to pass the stated 15 s.
  for (int i = 0; i < 16 * 15; ++i) player.Update(1.0 / 15.0);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(ends, 1);
  EXPECT_GT(player.FrameIndex(), 10);
  EXPECT_LT(player.FrameIndex(), 224);
  EXPECT_EQ(player.Image().width, 640);
}

TEST(VideoPlaybackHeadless, StandInDecodesNothing) {
  audio::Mixer mixer;
  VideoPlayback player(VideoPlayback::Mode::TimeOnly, &mixer);
  player.SetPath(kIntro);
  player.Play();
  player.Update(2.0);
  EXPECT_TRUE(player.Image().Empty());
  EXPECT_EQ(player.ImageCounter(), 0u);
  EXPECT_FALSE(player.HasSound());
  // The index comes from the clock alone: 2 s at 15 pictures per second.
  EXPECT_EQ(player.FrameIndex(), 30);
  EXPECT_EQ(VideoPlayback::DefaultMode(), VideoPlayback::Mode::TimeOnly);
}

}  // namespace
}  // namespace engine::video
