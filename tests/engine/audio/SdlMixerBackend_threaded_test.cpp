#include "engine/audio/SdlMixerBackend.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "engine/audio/Source.h"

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

}  // namespace
}  // namespace engine::audio
