/*
 * Compares streamed playback with a full decode of the same file, sample by sample. A generated
 * Ogg file is decoded whole once per test as the reference, then streamed through a source while
 * the test itself refills the buffers and mixes on one thread. With no worker involved, every
 * underrun is deliberate and results repeat exactly. Further tests cover seeking, looping, pitch,
 * memory use and files that vanish or cannot be read.
 */
#include <gtest/gtest.h>
#include <malloc.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"
#include "engine/audio/AudioFileEncoder.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/audio/Source.h"
#include "tests/support/UserFolders.h"

namespace engine::audio {
namespace {

constexpr int kRate = 48000;

// An Ogg file of `seconds` of stereo sound whose two channels differ and
// change all the time (a sweep on the left, a chord with a tremolo on the
// right), so that a frame out of place shows.
std::string MakeFixture(const std::string& name, double seconds) {
  const auto path = (test::UserFoldersRoot() / name).string();
  // A file already present under this name is reused whatever its length, so a changed duration or
  // signal needs a new name or a removed file.
  if (std::filesystem::exists(path)) return path;
  PcmData pcm;
  pcm.channels = 2;
  pcm.frequency = kRate;
  const auto frames = static_cast<std::size_t>(seconds * kRate);
  pcm.samples.resize(frames * 2);
  double phase = 0.0;
  for (std::size_t i = 0; i < frames; ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The phase is summed sample by sample because the frequency keeps moving, from 200 Hz at the
    // start to 200 + 150 x 6 = 1100 Hz at six seconds.
    phase += 2.0 * M_PI * (200.0 + 150.0 * t) / kRate;
    pcm.samples[2 * i] = static_cast<float>(0.4 * std::sin(phase));
    pcm.samples[2 * i + 1] = static_cast<float>(0.3 * (0.6 + 0.4 * std::sin(2 * M_PI * 3 * t)) *
                                                (std::sin(2 * M_PI * 440 * t) + std::sin(2 * M_PI * 659.25 * t)) / 2);
  }
  std::string error;
  // Uses ADD_FAILURE because the ASSERT macros return without a value and cannot be used in a
  // function that returns a string.
  if (!EncodeOggFile(path, pcm, 2.0f, error)) ADD_FAILURE() << error;
  return path;
}

class StreamedClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The reference is the decode of this file, not the generated samples, so whatever the
    // encoding alters does not count as a playback difference.
    path = MakeFixture("stream-fixture.ogg", 6.0);
    std::string error;
    ASSERT_TRUE(DecodeAudioFile(path, whole, error)) << error;
  }

  // Mixes `frames` output frames through the null backend's path (refill, then mix).
  std::vector<float> Mix(std::size_t frames) {
    std::vector<float> out(frames * 2);
    // Refills before each block of at most 1024 frames, so the stream never has to cover the whole
    // request from its buffer. For 5000 frames that means four full blocks and one of 904.
    for (std::size_t at = 0; at < frames; at += 1024) {
      const std::size_t n = std::min<std::size_t>(1024, frames - at);
      mixer.RefillStreams();
      mixer.Mix(out.data() + at * 2, n);
    }
    return out;
  }

  // Largest difference between mixed output and the whole decode from `from`.
  float Distance(const std::vector<float>& out, int64_t from) {
    float worst = 0.0f;
    for (std::size_t i = 0; i < out.size(); ++i)
      worst = std::max(worst, std::abs(out[i] - whole.samples[static_cast<std::size_t>(from) * 2 + i]));
    return worst;
  }

  std::string path;
  PcmData whole;
  // Declared before the source, which is built on it and has to be destroyed first.
  Mixer mixer;
  Source source{mixer};
};

TEST_F(StreamedClipTest, LengthIsTheStreamsExactSampleCount) {
  auto clip = AudioClip::Streamed(path);
  ASSERT_EQ(clip->GetLoadState(), AudioClip::LoadState::Loaded) << clip->Error();
  EXPECT_TRUE(clip->IsStreamed());
  EXPECT_EQ(clip->Samples(), static_cast<int64_t>(whole.Frames()));
  EXPECT_EQ(clip->Samples(), 6 * kRate);
  EXPECT_EQ(clip->Channels(), 2);
  EXPECT_EQ(clip->Frequency(), kRate);
  EXPECT_EQ(clip->Pcm(), nullptr);  // nothing decoded whole
}

TEST_F(StreamedClipTest, PlaysTheSameFramesAsTheWholeDecode) {
  source.SetClip(AudioClip::Streamed(path));
  source.Play();
  const auto out = Mix(3 * kRate);
  EXPECT_LT(Distance(out, 0), 1e-6f);
  EXPECT_EQ(source.TimeSamples(), 3 * kRate);
  EXPECT_EQ(source.Underruns(), 0u);
}

TEST_F(StreamedClipTest, SeeksToAnExactSample) {
  source.SetClip(AudioClip::Streamed(path));
  source.Play();
  Mix(2048);
  // Far ahead (the decoder seeks), back behind the buffer, and within the buffer.
  for (int64_t target : {int64_t{4 * kRate + 17}, int64_t{12345}, int64_t{12345 + 20000}}) {
    // After the second target and its 4096 frames the position is 16441, so the third, 32345, lies
    // only 15904 frames ahead. The new position must be reported at once, before any refill has
    // run.
    source.SetTimeSamples(target);
    EXPECT_EQ(source.TimeSamples(), target);
    const auto out = Mix(4096);
    EXPECT_LT(Distance(out, target), 1e-4f) << "after a seek to " << target;
    EXPECT_EQ(source.TimeSamples(), target + 4096);
  }
  EXPECT_EQ(source.Underruns(), 0u);
}

TEST_F(StreamedClipTest, EndsAfterItsLastSampleAndStartsOverOnPlay) {
  source.SetClip(AudioClip::Streamed(path));
  source.SetTimeSamples(6 * kRate - 1000);
  source.Play();
  // Of the 1000 frames left, 999 are played, leaving one; the next two frames run past the end,
  // which stops the clip and rewinds it.
  Mix(999);
  EXPECT_TRUE(source.IsPlaying());
  Mix(2);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 0);
  source.Play();
  EXPECT_LT(Distance(Mix(1024), 0), 1e-6f);
}

TEST_F(StreamedClipTest, LoopsAcrossTheSeam) {
  source.SetClip(AudioClip::Streamed(path));
  source.SetLoop(true);
  source.SetTimeSamples(6 * kRate - 500);
  source.Play();
  const auto out = Mix(1000);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 500);
  // The first 500 frames, or 1000 floats, are the clip's tail; what follows must match its
  // beginning.
  std::vector<float> head(out.begin() + 1000, out.end());
  EXPECT_LT(Distance(head, 0), 1e-6f);
}

TEST_F(StreamedClipTest, LoopSwitchedOnNearTheEndStillLoops) {
  source.SetClip(AudioClip::Streamed(path));
  source.SetTimeSamples(6 * kRate - 2000);
  source.Play();
  Mix(1000);  // the whole rest is decoded by now
  // Refilling has already reached the end of the file here, so it must start again from the
  // beginning. Of the next 2000 frames, 1000 finish the clip and 1000 come from its head.
  source.SetLoop(true);
  const auto out = Mix(2000);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_EQ(source.TimeSamples(), 1000);
  std::vector<float> head(out.begin() + 2000, out.end());
  EXPECT_LT(Distance(head, 0), 1e-6f);
}

// Pitch resamples a stream as it does a decoded clip: at 2 every other frame, at 0.5
// halfway between frames.
TEST_F(StreamedClipTest, PitchResamples) {
  source.SetClip(AudioClip::Streamed(path));
  source.SetPitch(2.0f);
  source.Play();
  auto out = Mix(1000);
  EXPECT_EQ(source.TimeSamples(), 2000);
  // Output frame i takes input frame 2i, whose left sample is float 4i of the interleaved
  // reference.
  for (std::size_t i = 0; i < 1000; ++i) ASSERT_NEAR(out[2 * i], whole.samples[4 * i], 1e-6f) << i;
  source.SetPitch(0.5f);
  out = Mix(2);
  // The position was 2000, so the second output frame reads 2000.5: the mean of left samples 4000
  // and 4002.
  EXPECT_NEAR(out[2], 0.5f * (whole.samples[4000] + whole.samples[4002]), 1e-6f);
}

TEST_F(StreamedClipTest, PauseHoldsThePosition) {
  source.SetClip(AudioClip::Streamed(path));
  source.Play();
  Mix(5000);
  source.Pause();
  Mix(5000);
  EXPECT_EQ(source.TimeSamples(), 5000);
  source.Play();
  EXPECT_LT(Distance(Mix(1000), 5000), 1e-6f);
}

// Without a producer the buffer runs dry: the mixer plays silence, waits, and counts it.
TEST_F(StreamedClipTest, AnUnderrunPlaysSilenceAndIsCounted) {
  source.SetClip(AudioClip::Streamed(path));
  source.Play();
  // Filled with ones so that the zeros checked below must have been written by the mixer.
  std::vector<float> out(512 * 2, 1.0f);
  // Calls the mixer directly, since the fixture's Mix would refill the stream first.
  mixer.Mix(out.data(), 512);
  for (float v : out) ASSERT_EQ(v, 0.0f);
  EXPECT_EQ(source.Underruns(), 512u);
  EXPECT_EQ(source.TimeSamples(), 0);
  EXPECT_TRUE(source.IsPlaying());
  // Once refilled it plays from where it waited.
  EXPECT_LT(Distance(Mix(1024), 0), 1e-6f);
  EXPECT_EQ(source.Underruns(), 512u);
}

// Everything a playing streamed source allocates (its buffer, the decoder's
// state, the file's demuxer) stays under 2 MB whatever the clip's length.
TEST_F(StreamedClipTest, AStreamedSourceStaysWithinItsMemoryBound) {
  constexpr std::size_t kBound = 2u << 20;
  // Opened before the baseline is taken, so the figure covers what the source adds and not the
  // clip itself.
  auto clip = AudioClip::Streamed(path);
  malloc_trim(0);
  const struct mallinfo2 before = mallinfo2();
  {
    Source streamed(mixer);
    streamed.SetClip(clip);
    streamed.Play();
    Mix(kRate);
    // The jump makes the decoder seek, so memory taken by seeking is counted as well.
    streamed.SetTimeSamples(5 * kRate);
    Mix(kRate / 2);
    // Measured while the source is alive; the vectors returned by Mix are already freed at this
    // point.
    const struct mallinfo2 during = mallinfo2();
    const std::size_t used = (during.uordblks + during.hblkhd) - (before.uordblks + before.hblkhd);
    EXPECT_LE(streamed.Stream()->BufferBytes(), kBound);
    EXPECT_LE(used, kBound) << "heap grown by " << used << " bytes";
  }
}

TEST_F(StreamedClipTest, AFileGoneAfterOpeningEndsThePlayback) {
  // Works on a copy because the fixture file is shared by the other tests.
  const auto copy = (test::UserFoldersRoot() / "gone.ogg").string();
  std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
  source.SetClip(AudioClip::Streamed(copy));
  // The clip has been opened and set by now, so the loss shows up when the stream is refilled.
  // Playback then ends, and the reason stays readable on the stream.
  std::filesystem::remove(copy);
  source.Play();
  Mix(2048);
  EXPECT_FALSE(source.IsPlaying());
  ASSERT_NE(source.Stream(), nullptr);
  EXPECT_TRUE(source.Stream()->Failed());
  EXPECT_FALSE(source.Stream()->Error().empty());
}

struct BadFile {
  const char* name;
  const char* bytes;  // null: the file does not exist
};

class StreamedClipBadFile : public ::testing::TestWithParam<BadFile> {};

TEST_P(StreamedClipBadFile, FailsWithAReasonAndPlaysNothing) {
  const auto path = (test::UserFoldersRoot() / GetParam().name).string();
  // A null entry creates no file, while an empty string still creates one of zero bytes, which
  // keeps the two cases apart.
  if (GetParam().bytes) std::ofstream(path, std::ios::binary) << GetParam().bytes;
  auto clip = AudioClip::Streamed(path);
  EXPECT_EQ(clip->GetLoadState(), AudioClip::LoadState::Failed);
  EXPECT_FALSE(clip->Error().empty());
  EXPECT_EQ(clip->Samples(), 0);
  Mixer mixer;
  NullAudioBackend backend(mixer);
  Source source(mixer);
  // A failed clip may be set like any other; playing it must leave the source idle and the output
  // silent.
  source.SetClip(clip);
  source.Play();
  backend.Update(0.1);
  EXPECT_FALSE(source.IsPlaying());
  EXPECT_EQ(backend.LastPeak(), 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Files, StreamedClipBadFile,
                         ::testing::Values(BadFile{"missing.ogg", nullptr}, BadFile{"empty.ogg", ""},
                                           BadFile{"text.ogg", "this is not a sound file at all"},
                                           BadFile{"truncated.ogg", "OggS\\0\\2\\0\\0\\0\\0\\0\\0\\0\\0"}),
                         [](const auto& info) {
                           // Test names may not contain a dot, so the extension is cut:
                           // "missing.ogg" becomes "missing".
                           std::string n = info.param.name;
                           return n.substr(0, n.find('.'));
                         });

}  // namespace
}  // namespace engine::audio
