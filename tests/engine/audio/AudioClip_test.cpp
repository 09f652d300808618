/*
 * Checks how audio clips are decoded from files, loaded on demand, and built from samples in
 * memory. The file cases compare format and length within a tolerance, while one WAV is checked to
 * the exact frame. The remaining tests follow the load state through loading, unloading and
 * failure, together with the sample count and PCM data that go with it.
 */
#include "engine/audio/AudioClip.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include "engine/serial/Assets.h"

namespace engine {
namespace {

const std::string kAssets = engine::Assets::Root();

// The values expected of one asset; path is relative to kAssets, and name is the file name without
// folder or extension.
struct FileCase {
  const char* path;
  const char* name;
  int channels;
  int frequency;
  double seconds;
};

class AudioClipFile : public ::testing::TestWithParam<FileCase> {};

TEST_P(AudioClipFile, DecodesFormatAndLength) {
  const FileCase& c = GetParam();
  auto clip = AudioClip::FromFile(kAssets + "/" + c.path);
  ASSERT_EQ(clip->GetLoadState(), AudioClip::LoadState::Loaded) << clip->Error();
  EXPECT_EQ(clip->Name(), c.name);
  EXPECT_EQ(clip->Channels(), c.channels);
  EXPECT_EQ(clip->Frequency(), c.frequency);
  // Compressed streams may carry a few padding samples at either end.
  EXPECT_NEAR(static_cast<double>(clip->Samples()), c.seconds * c.frequency, 0.02 * c.frequency);
  // The tolerance is 20 ms, the same as for the frame count above, which is 882 frames at 44100 Hz
  // and 960 at 48000 Hz.
  EXPECT_NEAR(clip->Length(), c.seconds, 0.02);
  // Length must follow from the frames really decoded, not from a nominal duration. The cast keeps
  // the division from being done in integers.
  EXPECT_FLOAT_EQ(clip->Length(), static_cast<float>(static_cast<double>(clip->Samples()) / c.frequency));
}

INSTANTIATE_TEST_SUITE_P(Audio, AudioClipFile,
                         ::testing::Values(FileCase{"audio/Dismember.wav", "Dismember", 1, 44100, 0.45},
                                           FileCase{"audio/Select.wav", "Select", 1, 44100, 0.09},
                                           // Opus in WebM: the sound track of a video is a clip too.
                                           FileCase{"video/intro.webm", "intro", 2, 48000, 15.0}));

TEST(AudioClip, WavIsDecodedExactly) {
  auto clip = AudioClip::FromFile(kAssets + "/audio/Dismember.wav");
  // An assertion that ends the test, since the loop below dereferences the PCM data.
  ASSERT_TRUE(clip->Pcm());
  EXPECT_EQ(clip->Samples(), 19845);  // 0.45 s at 44.1 kHz, no padding in PCM
  float peak = 0.0f;
  for (float s : clip->Pcm()->samples) peak = std::max(peak, std::abs(s));
  EXPECT_GT(peak, 0.5f);  // normalised to -3 dB when generated
  EXPECT_LE(peak, 1.0f);
}

TEST(AudioClip, LoadsLazilyWithoutPreload) {
  // Without preload the clip knows its file but holds no samples until LoadAudioData is called.
  auto clip = AudioClip::FromFile(kAssets + "/audio/Select.wav", /*preload=*/false);
  EXPECT_EQ(clip->GetLoadState(), AudioClip::LoadState::Unloaded);
  EXPECT_EQ(clip->Samples(), 0);
  EXPECT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->GetLoadState(), AudioClip::LoadState::Loaded);
  EXPECT_GT(clip->Samples(), 0);
  clip->UnloadAudioData();
  EXPECT_EQ(clip->GetLoadState(), AudioClip::LoadState::Unloaded);
  EXPECT_FALSE(clip->Pcm());
}

TEST(AudioClip, UnreadableFilesFailWithAMessage) {
  const std::string garbage = ::testing::TempDir() + "/audio_clip_garbage.wav";
  {
    std::ofstream out(garbage, std::ios::binary);
    // A fixed pattern, so every run sees the same bytes. It begins 0, 239, 222, which is no WAV
    // header.
    for (int i = 0; i < 4096; ++i) out.put(static_cast<char>((i * 7919) & 0xff));
  }
  const std::string empty = ::testing::TempDir() + "/audio_clip_empty.ogg";
  // Creates the file with no content, a different case from the path that does not exist.
  std::ofstream(empty, std::ios::binary).close();
  for (const std::string& path : {std::string("/nonexistent/nothing.wav"), garbage, empty}) {
    SCOPED_TRACE(path);
    auto clip = AudioClip::FromFile(path);
    // A file that cannot be read still yields a clip, which carries the failure as its state and
    // message.
    EXPECT_EQ(clip->GetLoadState(), AudioClip::LoadState::Failed);
    EXPECT_FALSE(clip->Error().empty());
    EXPECT_EQ(clip->Samples(), 0);
    EXPECT_FALSE(clip->Pcm());
  }
}

TEST(AudioClip, FromPcmChecksItsFormat) {
  // 8001 values in two channels make 4000 whole frames, and 4000 / 8000 Hz is 0.5 s.
  auto clip = AudioClip::FromPcm("tone", 2, 8000, std::vector<float>(8001, 0.0f));
  EXPECT_EQ(clip->Samples(), 4000);  // the odd sample is not a whole frame
  EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
  EXPECT_EQ(clip->GetLoadState(), AudioClip::LoadState::Loaded);
  // Unlike a bad file, a bad format throws and gives no clip: here three channels, then a
  // frequency of zero.
  EXPECT_THROW(AudioClip::FromPcm("bad", 3, 8000, {}), std::invalid_argument);
  EXPECT_THROW(AudioClip::FromPcm("bad", 1, 0, {}), std::invalid_argument);
}

}  // namespace
}  // namespace engine
