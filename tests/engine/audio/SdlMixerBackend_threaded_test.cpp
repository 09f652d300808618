#include "engine/audio/SdlMixerBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/Source.h"
#include "engine/serial/Assets.h"

namespace engine::audio {
namespace {

// SDL's "dummy" driver consumes sound on its own thread at the device's
// rate, like a real card, so this runs anywhere.
TEST(AudioSdlMixerBackend, DeviceThreadAdvancesSources) {
  Mixer mixer;
  std::string error;
  auto backend = SdlMixerBackend::Open(mixer, error, "dummy");
  if (!backend) GTEST_SKIP() << error;
  Source source(mixer);
  source.SetClip(AudioClip::FromPcm("tone", 1, 48000, std::vector<float>(48000, 0.1f)));
  source.Play();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (source.TimeSamples() == 0 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  EXPECT_GT(source.TimeSamples(), 0);
  EXPECT_GT(mixer.FramesMixed(), 0u);
  backend.reset();  // closes the device before the mixer goes
}

// A streamed track on the device: the backend's worker decodes it ahead, so the
// device's thread plays it with no more than the first moments of silence.
TEST(AudioSdlMixerBackend, DeviceThreadPlaysAStreamTheWorkerDecodes) {
  Mixer mixer;
  std::string error;
  auto backend = SdlMixerBackend::Open(mixer, error, "dummy");
  if (!backend) GTEST_SKIP() << error;
  Source source(mixer);
  source.SetClip(AudioClip::Streamed(Assets::Path("music/EpochNine.ogg")));
  source.SetTimeSamples(48000 * 60);
  source.Play();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (source.TimeSamples() < 48000 * 60 + 24000 && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  EXPECT_GE(source.TimeSamples(), 48000 * 60 + 24000);
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_LT(source.Underruns(), 48000u / 10) << "more than 0.1 s of silence";
  backend.reset();
}

}  // namespace
}  // namespace engine::audio
