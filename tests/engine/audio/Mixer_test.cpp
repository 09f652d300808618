// A sounding voice let go by its channel fades out instead of being cut mid-wave.
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::audio {
namespace {

// One second of a loud 440 Hz sine at the output rate: any cut shows as a jump.
PcmPtr Sine() {
  auto pcm = std::make_shared<PcmData>();
  pcm->channels = 1;
  pcm->frequency = Mixer::kDefaultRate;
  for (int i = 0; i < Mixer::kDefaultRate; ++i)
    pcm->samples.push_back(0.8f * static_cast<float>(std::sin(2 * M_PI * 440.0 * i / Mixer::kDefaultRate)));
  return pcm;
}

struct LetGo {
  const char* what;
  bool oneShot;  // the sound is a one-shot voice rather than the clip
  std::function<void(Mixer&, Mixer::ChannelId)> act;
};

class MixerLetGo : public ::testing::TestWithParam<LetGo> {};

TEST_P(MixerLetGo, FadesOverAFewMillisecondsWithoutAJump) {
  const LetGo& c = GetParam();
  Mixer mixer;
  Mixer::ChannelId ch = mixer.CreateChannel();
  if (c.oneShot) {
    mixer.PlayOneShot(ch, Sine(), 1.0f);
  } else {
    mixer.SetClip(ch, Sine());
    mixer.SetLoop(ch, true);
    mixer.Play(ch);
  }
  // Mid-wave: 1000 frames is a little past 9 periods, near a crest.
  std::vector<float> before(1000 * 2), after(1000 * 2);
  mixer.Mix(before.data(), 1000);
  ASSERT_GT(std::abs(before[before.size() - 2]), 0.3f);
  c.act(mixer, ch);
  if (c.what != std::string("DestroyChannel")) EXPECT_FALSE(mixer.IsPlaying(ch));  // stopped at once
  mixer.Mix(after.data(), 1000);

  // No step between neighbours beyond the sine's own slope (0.8 x 2 pi x 440 / 48000 = 0.046).
  std::vector<float> left = {before[before.size() - 2]};
  for (std::size_t i = 0; i < after.size(); i += 2) left.push_back(after[i]);
  float step = 0;
  for (std::size_t i = 1; i < left.size(); ++i) step = std::max(step, std::abs(left[i] - left[i - 1]));
  EXPECT_LT(step, 0.06f);
  // Silent from a few milliseconds on.
  const int fadeEnd = static_cast<int>(Mixer::kDefaultRate * Mixer::kStopFadeSeconds) + 1;
  for (int i = fadeEnd; i < 1000; ++i) ASSERT_EQ(after[2 * i], 0.0f) << "frame " << i;
  // Not cut: the sound is still heard during the fade.
  EXPECT_GT(std::abs(after[2 * 20]), 0.2f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixerLetGo,
    ::testing::Values(LetGo{"Stop", false, [](Mixer& m, Mixer::ChannelId c) { m.Stop(c); }},
                      LetGo{"StopOneShot", true, [](Mixer& m, Mixer::ChannelId c) { m.Stop(c); }},
                      LetGo{"SetClip", false, [](Mixer& m, Mixer::ChannelId c) { m.SetClip(c, nullptr); }},
                      LetGo{"DestroyChannel", false, [](Mixer& m, Mixer::ChannelId c) { m.DestroyChannel(c); }}),
    [](const ::testing::TestParamInfo<LetGo>& i) { return std::string(i.param.what); });

// A stopped channel starts again from its beginning, the fading tail apart.
TEST(Mixer, StopResetsTimeAndPlayStartsAfresh) {
  Mixer mixer;
  Mixer::ChannelId ch = mixer.CreateChannel();
  mixer.SetClip(ch, Sine());
  mixer.Play(ch);
  std::vector<float> buf(2 * 480);
  mixer.Mix(buf.data(), 480);
  mixer.Stop(ch);
  EXPECT_EQ(mixer.TimeSamples(ch), 0);
  mixer.Play(ch);
  EXPECT_TRUE(mixer.IsPlaying(ch));
  mixer.Mix(buf.data(), 480);
  EXPECT_EQ(mixer.TimeSamples(ch), 480);
}

}  // namespace
}  // namespace engine::audio
