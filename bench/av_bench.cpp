// Sound and video costs: decoding the intro picture by picture, and mixing.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Source.h"
#include "engine/video/VideoDecoder.h"
#include "engine/serial/Assets.h"

namespace {

const std::string kIntro = engine::Assets::Root() + "/video/intro.webm";

// Time per picture of the intro (640x360 VP9): decoding, and with Arg 1 also
// the conversion to RGBA that the player does for every picture it shows.
void IntroDecodePerFrame(benchmark::State& state) {
  engine::video::VideoDecoder decoder;
  std::string error;
  if (!decoder.Open(kIntro, error)) {
    state.SkipWithError(error.c_str());
    return;
  }
  const bool convert = state.range(0) != 0;
  engine::video::VideoImage image;
  double seconds = 0.0;
  for (auto _ : state) {
    auto result = decoder.DecodeNext(seconds, error);
    if (result == engine::video::VideoDecoder::Result::End) {
      decoder.Rewind(error);
      result = decoder.DecodeNext(seconds, error);
    }
    if (result != engine::video::VideoDecoder::Result::Frame) {
      state.SkipWithError(error.c_str());
      return;
    }
    if (convert) {
      decoder.AcceptPending();
      decoder.ConvertCurrent(image);
      benchmark::DoNotOptimize(image.rgba.data());
    }
  }
  state.SetItemsProcessed(state.iterations());
  state.SetLabel(convert ? "decode+rgba" : "decode");
}
BENCHMARK(IntroDecodePerFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

// One device buffer (1024 frames at 48 kHz) with N pitched voices sounding.
void MixerMixBuffer(benchmark::State& state) {
  engine::audio::Mixer mixer;
  const auto clip = engine::AudioClip::FromPcm("noise", 1, 44100, std::vector<float>(44100 * 10, 0.1f));
  std::vector<std::unique_ptr<engine::audio::Source>> sources;
  for (int i = 0; i < state.range(0); ++i) {
    auto source = std::make_unique<engine::audio::Source>(mixer);
    source->SetClip(clip);
    source->SetLoop(true);
    source->SetPitch(0.9f + 0.01f * static_cast<float>(i % 10));
    source->Play();
    sources.push_back(std::move(source));
  }
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    mixer.Mix(out.data(), 1024);
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * 1024);
}
BENCHMARK(MixerMixBuffer)->Arg(1)->Arg(32)->Unit(benchmark::kMicrosecond);

}  // namespace
