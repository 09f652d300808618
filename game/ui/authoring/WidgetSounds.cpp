/*
 * Synthesises the two button sounds from formulas of time and stores them as WAV files. Render
 * samples a formula into floats, Wav packs the floats behind a header in memory, and the authoring
 * function writes both results below the assets folder. Nothing is kept between calls.
 */
#include "game/ui/authoring/WidgetSounds.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <numbers>
#include <vector>

#include "engine/serial/Assets.h"
#include "game/core/AuthoredFile.h"

namespace Varnholt::Strideon::Authoring {

namespace {

constexpr int kRate = 44100;

// WAV numbers are little-endian, so the low byte goes first whatever the machine's own order.
void Put16(std::string& out, uint16_t v) {
  out.push_back(static_cast<char>(v & 0xff));
  out.push_back(static_cast<char>(v >> 8));
}
void Put32(std::string& out, uint32_t v) {
  Put16(out, static_cast<uint16_t>(v & 0xffff));
  Put16(out, static_cast<uint16_t>(v >> 16));
}

std::string Wav(const std::vector<float>& samples) {
  std::string out = "RIFF";
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  // The RIFF size counts what follows it: 36 header bytes and the samples. Hover has 1984 samples,
  // so 3968 data bytes and 4004 here.
  Put32(out, 36 + dataBytes);
  out += "WAVEfmt ";
  Put32(out, 16);
  Put16(out, 1);  // PCM
  Put16(out, 1);  // mono
  Put32(out, kRate);
  Put32(out, kRate * 2);
  Put16(out, 2);
  Put16(out, 16);
  out += "data";
  Put32(out, dataBytes);
  for (float s : samples) {
    // Clamping first keeps the result within -32767 to 32767, so the 16-bit cast cannot wrap.
    const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
    Put16(out, static_cast<uint16_t>(static_cast<int16_t>(v)));
  }
  return out;
}

// `seconds` of sound from f(t), with a 2 ms fade-in so nothing clicks at the start.
std::vector<float> Render(float seconds, const std::function<float(float)>& f) {
  const int n = static_cast<int>(seconds * kRate);
  std::vector<float> out(n);
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    out[i] = f(t) * std::min(1.0f, t / 0.002f);
  }
  return out;
}

constexpr float kTau = 2 * std::numbers::pi_v<float>;

}  // namespace

std::string SynthHoverSound() {
  return Wav(Render(0.045f, [](float t) { return 0.35f * std::sin(kTau * 1600 * t) * std::exp(-t / 0.009f); }));
}

std::string SynthClickSound() {
  uint32_t seed = 20;  // a fixed noise, so the file is the same on every run
  return Wav(Render(0.08f, [&seed](float t) {
    // The seed carries over from sample to sample and wraps at 32 bits; its top 24 bits give noise
    // from -1 to just under 1.
    seed = seed * 1664525u + 1013904223u;
    const float noise = static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2 - 1;
    return 0.45f * std::sin(kTau * 700 * t) * std::exp(-t / 0.018f) +
           0.2f * std::sin(kTau * 2100 * t) * std::exp(-t / 0.008f) + 0.25f * noise * std::exp(-t / 0.003f);
  }));
}

std::vector<std::string> AuthorWidgetSounds() {
  const std::string dir = engine::Assets::Path("audio/ui");
  std::filesystem::create_directories(dir);
  WriteAuthoredBytes(dir + "/Hover.wav", SynthHoverSound());
  WriteAuthoredBytes(dir + "/Click.wav", SynthClickSound());
  return {dir + "/Hover.wav", dir + "/Click.wav"};
}

}  // namespace Varnholt::Strideon::Authoring
