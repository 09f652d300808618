// Streamed music: the decoder's cost per second of audio, and what a playing streamed
// source holds against the whole track decoded to PCM.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioStreamDecoder.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/Source.h"
#include "engine/serial/Assets.h"

namespace {

const std::string kTrack = "music/EpochNine.ogg";

// One iteration decodes one second of the track (48000 frames of stereo), as the
// stream's producer does in chunks; at the end it seeks back to the start.
void MusicStreamDecodePerSecond(benchmark::State& state) {
  std::string error;
  auto decoder = engine::audio::AudioStreamDecoder::Open(engine::Assets::Path(kTrack), error);
  if (!decoder) {
    state.SkipWithError(error.c_str());
    return;
  }
  const auto& info = decoder->Info();
  std::vector<float> chunk(4096 * static_cast<std::size_t>(info.channels));
  for (auto _ : state) {
    std::size_t left = static_cast<std::size_t>(info.frequency);
    while (left > 0) {
      const std::size_t got = decoder->Read(chunk.data(), std::min<std::size_t>(left, 4096));
      if (got == 0) {
        decoder->Seek(0);
        continue;
      }
      left -= got;
    }
    benchmark::DoNotOptimize(chunk.data());
  }
  state.SetLabel("time per iteration = decode time per second of audio");
}
BENCHMARK(MusicStreamDecodePerSecond)->Unit(benchmark::kMillisecond);

// The heap a streamed source of the track holds while it plays (its buffer, the
// decoder and demuxer) against the bytes of the same track decoded whole.
void MusicStreamMemory(benchmark::State& state) {
  const auto clip = engine::AudioClip::Streamed(engine::Assets::Path(kTrack));
  if (clip->GetLoadState() != engine::AudioClip::LoadState::Loaded) {
    state.SkipWithError(clip->Error().c_str());
    return;
  }
  const double whole = static_cast<double>(clip->Samples()) * clip->Channels() * sizeof(float);
  double held = 0.0;
  engine::audio::Mixer mixer;
  std::vector<float> out(1024 * 2);
  for (auto _ : state) {
    malloc_trim(0);
    const struct mallinfo2 before = mallinfo2();
    {
      engine::audio::Source source(mixer);
      source.SetClip(clip);
      source.Play();
      for (int i = 0; i < 47; ++i) {  // one second
        mixer.RefillStreams();
        mixer.Mix(out.data(), 1024);
      }
      const struct mallinfo2 during = mallinfo2();
      held = static_cast<double>((during.uordblks + during.hblkhd) - (before.uordblks + before.hblkhd));
    }
  }
  state.counters["stream_MiB"] = held / (1 << 20);
  state.counters["whole_MiB"] = whole / (1 << 20);
  state.counters["stream_per_whole"] = held / whole;
}
BENCHMARK(MusicStreamMemory)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
