#include "engine/audio/StreamWorker.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <thread>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioFileDecoder.h"
#include "engine/audio/AudioFileEncoder.h"
#include "engine/audio/Source.h"
#include "tests/support/UserFolders.h"

namespace engine::audio {
namespace {

constexpr int kRate = 48000;

std::string Fixture() {
  const auto path = (test::UserFoldersRoot() / "worker-fixture.ogg").string();
  PcmData pcm;
  pcm.channels = 2;
  pcm.frequency = kRate;
  pcm.samples.resize(4 * kRate * 2);
  for (std::size_t i = 0; i < pcm.samples.size(); ++i)
    pcm.samples[i] = static_cast<float>(0.3 * std::sin(2 * M_PI * (330.0 + 110.0 * (i % 2)) * (i / 2) / kRate));
  std::string error;
  EXPECT_TRUE(EncodeOggFile(path, pcm, 2.0f, error)) << error;
  return path;
}

// The audio thread only mixes; the worker decodes. Played as a device would
// (a block every few milliseconds), the stream gives the whole decode's
// frames from the first block on that has data, while another thread seeks.
TEST(StreamWorkerThreaded, FeedsAStreamThatAnotherThreadMixesAndSeeks) {
  const std::string path = Fixture();
  PcmData whole;
  std::string error;
  ASSERT_TRUE(DecodeAudioFile(path, whole, error)) << error;

  Mixer mixer;
  StreamWorker worker(mixer);
  Source source(mixer);
  source.SetClip(AudioClip::Streamed(path));
  source.Play();

  std::atomic<bool> done{false};
  std::thread seeker([&] {
    for (int i = 0; i < 20 && !done; ++i) {
      source.SetTimeSamples(static_cast<int64_t>(i) * 7919 % (3 * kRate));
      std::this_thread::sleep_for(std::chrono::milliseconds(7));
    }
  });
  std::vector<float> block(256 * 2);
  for (int i = 0; i < 200; ++i) {
    mixer.Mix(block.data(), 256);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  done = true;
  seeker.join();

  // Settled: a seek, then blocks paced slower than the worker's poll.
  source.SetTimeSamples(kRate);
  std::vector<float> out;
  for (int i = 0; i < 40 && out.size() < 4096 * 2; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    const int64_t at = source.TimeSamples();
    mixer.Mix(block.data(), 256);
    if (source.TimeSamples() == at + 256) {
      for (std::size_t k = 0; k < block.size(); ++k)
        EXPECT_NEAR(block[k], whole.samples[static_cast<std::size_t>(at) * 2 + k], 1e-4f);
      out.insert(out.end(), block.begin(), block.end());
    }
  }
  EXPECT_GE(out.size(), 4096u * 2);
  EXPECT_TRUE(source.IsPlaying());
}

}  // namespace
}  // namespace engine::audio
