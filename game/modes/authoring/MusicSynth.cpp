/*
 * Turns one score track into stereo samples by adding voices into buffers that cover the whole
 * piece. Render walks the form bar by bar and calls a method for each part the section names;
 * those methods work out notes and times and hand them to Tone, Kick or Noise, which add samples.
 * Melodic voices with echo also go to a second pair of buffers, from which Mixdown makes the
 * repeats before it scales and fades the result. One random generator serves drums, hats and
 * melody, so the order of calls is part of the sound.
 */
#include "game/modes/authoring/MusicSynth.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/Random.h"

namespace Varnholt::Strideon::Authoring {
namespace {

constexpr double kTwoPi = 6.283185307179586;

// MIDI note 69 is 440 Hz and 12 notes double it, so note 57 gives 220 Hz.
double Hz(double midi) { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Band-limited enough for music at these pitches: naive shapes, softened by the
// parts' own low-pass filters.
enum class Shape { Sine, Triangle, Square, Saw };

Shape ShapeNamed(const std::string& name) {
  if (name == "saw") return Shape::Saw;
  if (name == "square") return Shape::Square;
  if (name == "triangle") return Shape::Triangle;
  // A name not matched above, "sine" included, gives a sine.
  return Shape::Sine;
}

double Wave(Shape shape, double phase) {
  // Keeping just the fraction lets callers add to the phase without end. The triangle starts at -1
  // for p = 0, peaks at 1 for p = 0.5 and is back at 0 for p = 0.75.
  const double p = phase - std::floor(phase);
  switch (shape) {
    case Shape::Saw: return 2.0 * p - 1.0;
    case Shape::Square: return p < 0.5 ? 1.0 : -1.0;
    case Shape::Triangle: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    case Shape::Sine: break;
  }
  return std::sin(kTwoPi * p);
}

// One-pole low-pass.
struct LowPass {
  // `z` is the filter's memory and moves the fraction `a` of the way to each input. A cutoff of
  // 900 Hz at 48000 samples a second gives a of about 0.11. A voice needs its own instance, or it
  // would start from another's last value.
  double a = 1.0, z = 0.0;
  LowPass(double cutoff, int rate) : a(1.0 - std::exp(-kTwoPi * cutoff / rate)) {}
  double operator()(double x) { return z += a * (x - z); }
};

class Renderer {
 public:
  // The renderer keeps references to the track and its scale, so the track must outlive it. A step
  // is a sixteenth note: 60 / 100 / 4 = 0.15 seconds at tempo 100.
  Renderer(const MusicScoreTrack& t, int rate)
      : t_(t), rate_(rate), steps_(ScaleSteps(t.scale)), stepSeconds_(60.0 / t.tempo / 4.0) {
    const double seconds = t.Seconds() + 2.5;  // the last notes ring out
    frames_ = static_cast<std::size_t>(seconds * rate);
    left_.assign(frames_, 0.0);
    right_.assign(frames_, 0.0);
    echoL_.assign(frames_, 0.0);
    echoR_.assign(frames_, 0.0);
  }

  engine::audio::PcmData Render() {
    // Seeded from the track and a fixed second number, so a track repeats its draws from run to
    // run.
    engine::Random random(t_.seed, 0x6d75736963ULL);
    int bar = 0;
    for (const MusicSection& s : t_.form) {
      std::vector<std::vector<int>> phrase;  // the section's melody: two bars, varied on repeat
      for (int b = 0; b < s.bars; ++b, ++bar) {
        // `bar` counts through the whole form, so the chords carry on across sections: with four
        // chords and a first section of six bars, the second section opens on chord 6 % 4 = 2. `b`
        // restarts with the section and steers the melody's phrases.
        const int degree = t_.progression[static_cast<std::size_t>(bar) % t_.progression.size()];
        const double start = bar * 16 * stepSeconds_;
        if (s.Has("pad")) Pad(start, degree);
        if (s.Has("bass")) Bass(start, degree);
        if (s.Has("arp")) Arp(start, degree, bar);
        // Drums, hats and lead draw from the same generator, and noise draws once a sample.
        // Reordering these calls, adding a hit or changing the rate therefore changes the melody
        // that follows.
        if (s.Has("drums")) Drums(start, random);
        if (s.Has("hats")) Hats(start, random);
        if (s.Has("lead")) Lead(start, degree, b, phrase, random);
      }
    }
    return Mixdown();
  }

 private:
  // MIDI note of scale degree `d` (any integer: degrees wrap into octaves).
  double Note(int d, int octave) const {
    // The -6 makes the division round down for negative degrees, since C++ rounds towards zero.
    // Degree -1 becomes octave -1, step 6; degree 9 becomes octave 1, step 2. The index thus stays
    // in 0..6.
    const int o = (d >= 0 ? d / 7 : (d - 6) / 7);
    const int i = d - o * 7;
    return t_.root + 12 * (octave + o) + steps_[static_cast<std::size_t>(i)];
  }
  // Start time of sixteenth `step` of a bar, swung.
  double StepTime(double barStart, int step) const {
    // Swing delays the odd steps alone: with 0.5, step 1 sounds at 1.5 steps and step 2 stays at
    // 2.
    return barStart + (step + (step % 2 == 1 ? t_.swing : 0.0)) * stepSeconds_;
  }

  // Adds a voice: `shape` at `midi`, from `at` for `length` seconds with an
  // attack/decay/sustain/release envelope, panned (-1 left .. 1 right).
  void Tone(double at, double length, double midi, const std::string& shapeName, double level, double attack,
            double decay, double sustain, double release, double pan, double cutoff, double detuneCents = 0.0,
            bool echo = false, double vibrato = 0.0) {
    const auto begin = static_cast<std::size_t>(at * rate_);
    // The voice lasts through its release but is cut at the buffer's end; if it would start past
    // the end, the loop doesn't run.
    const auto end = std::min(frames_, static_cast<std::size_t>((at + length + release) * rate_));
    const double f = Hz(midi) * std::pow(2.0, detuneCents / 1200.0);
    // Square roots keep the power of both sides together equal for any pan: at 0 each side gets
    // 0.707 of the level.
    const double gl = level * std::sqrt(0.5 * (1.0 - pan)), gr = level * std::sqrt(0.5 * (1.0 + pan));
    LowPass lp(cutoff, rate_), lp2(cutoff, rate_);
    const Shape shape = ShapeNamed(shapeName);
    double phase = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
      const double t = static_cast<double>(i - begin) / rate_;
      double env;
      if (t < attack) env = t / attack;
      else if (t < attack + decay) env = 1.0 - (1.0 - sustain) * (t - attack) / decay;
      else env = sustain;
      // The release scales whatever the envelope has reached, so a note shorter than its attack
      // and decay still fades to zero without a jump.
      if (t > length) env *= std::max(0.0, 1.0 - (t - length) / release);
      // The vibrato, 5.5 cycles a second, grows over the first 0.3 seconds. It bends the
      // frequency, and summing the phase sample by sample keeps the wave unbroken.
      const double vib = vibrato > 0.0 ? 1.0 + vibrato * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.3) : 1.0;
      phase += f * vib / rate_;
      const double v = lp2(lp(Wave(shape, phase))) * env;
      auto& L = echo ? echoL_ : left_;
      auto& R = echo ? echoR_ : right_;
      L[i] += v * gl;
      R[i] += v * gr;
      if (echo) {
        left_[i] += v * gl;
        right_[i] += v * gr;
      }
    }
  }

  void Pad(double start, int degree) {
    const double bar = 16 * stepSeconds_;
    const double cutoff = 900.0 + 2500.0 * t_.brightness;
    for (int k = 0; k < 3; ++k) {
      // Steps of two degrees stack thirds into a three-note chord that follows the scale. Each
      // note is two saws, 7 cents below and above, with mirrored pans.
      const double midi = Note(degree + 2 * k, 0);
      const double pan = (k - 1) * 0.5;
      Tone(start, bar, midi, "saw", 0.04, 0.35, 0.3, 0.8, 0.6, pan, cutoff, -7.0);
      Tone(start, bar, midi, "saw", 0.04, 0.35, 0.3, 0.8, 0.6, -pan, cutoff, 7.0);
    }
  }

  void Bass(double start, int degree) {
    const std::string& p = t_.bass;
    for (int s = 0; s < 16; ++s) {
      if (p[s] == '.') continue;
      int len = 1;
      while (s + len < 16 && p[s + len] == '.' && len < 4) ++len;
      const int offset = p[s] == '5' ? 4 : 0;  // four scale steps up: the chord's fifth
      const double midi = Note(degree + offset, -2) + (p[s] == '8' ? 12 : 0);
      Tone(StepTime(start, s), len * stepSeconds_ * 0.9, midi, "saw", 0.13, 0.005, 0.12, 0.6, 0.05, 0.0,
           250.0 + 500.0 * t_.brightness);
    }
  }

  void Arp(double start, int degree, int bar) {
    static const int kOrder[8] = {0, 2, 4, 7, 9, 7, 4, 2};
    for (int s = 0; s < 16; ++s) {
      // The offsets are scale degrees above the chord's root, with 7 the octave and 9 the third
      // above it. Adding `bar` starts each bar one place later in the figure than the bar before.
      const int d = degree + kOrder[(s + bar) % 8];
      Tone(StepTime(start, s), stepSeconds_ * 0.5, Note(d, 1), "triangle", 0.05, 0.003, 0.12, 0.2, 0.1,
           s % 2 ? 0.45 : -0.45, 2500.0 + 3000.0 * t_.brightness, 0.0, true);
    }
  }

  // A melody for each two bars: steps drawn on the scale near the chord, a rhythm
  // picked from a few, repeated with a changed ending every other phrase.
  void Lead(double start, int degree, int barInSection, std::vector<std::vector<int>>& phrase,
            engine::Random& random) {
    static const char* kRhythms[4] = {"x..x..x.x...x...", "x...x.x...x.x...", "x.x.x...x..x....",
                                      "x..x....x.x.x..."};
    const int half = barInSection % 2;
    // Bars 0, 4, 8 and so on of a section draw a new two-bar phrase. The section's first bar is
    // one of them, so `phrase` is filled before a later bar reads it.
    if (half == 0 && (barInSection % 4 == 0 || phrase.empty())) {
      phrase.assign(2, {});
      int d = 2 + static_cast<int>(random.Below(5));
      for (int h = 0; h < 2; ++h) {
        const char* rhythm = kRhythms[random.Below(4)];
        for (int s = 0; s < 16; ++s) {
          if (rhythm[s] != 'x') {
            // -100 marks a step where no note starts. It lies far outside the melody's 0..9, so it
            // can't be taken for a degree.
            phrase[h].push_back(-100);
            continue;
          }
          const int moves[7] = {-2, -1, -1, 0, 1, 1, 2};
          // A small random step from the last note, which also carries over from the phrase's
          // first bar to its second. Repeats in `moves` make single steps likelier than leaps.
          d = std::clamp(d + moves[random.Below(7)], 0, 9);
          phrase[h].push_back(d);
        }
      }
    } else if (half == 0 && barInSection % 4 == 2) {
      // The answer: the same first bar, a new end.
      for (int s = 8; s < 16; ++s)
        if (phrase[1][static_cast<std::size_t>(s)] != -100)
          phrase[1][static_cast<std::size_t>(s)] = std::clamp(phrase[1][static_cast<std::size_t>(s)] +
                                                                  static_cast<int>(random.Below(3)) - 1, 0, 9);
    }
    const std::vector<int>& notes = phrase[static_cast<std::size_t>(half)];
    for (int s = 0; s < 16; ++s) {
      const int d = notes[static_cast<std::size_t>(s)];
      if (d == -100) continue;
      int len = 1;
      while (s + len < 16 && notes[static_cast<std::size_t>(s + len)] == -100) ++len;
      // Stay on chord tones on the strong beats.
      int note = d;
      if (s % 4 == 0) {
        // The melody's degrees count from the key's tonic, not from the chord, so the distance
        // above the chord's root is taken here, made to lie in 0..6. Note 1 over chord 4 gives (-3
        // + 7) % 7 = 4. `note` is a copy: the phrase keeps its own degrees for the repeat.
        const int rel = ((note - degree) % 7 + 7) % 7;
        if (rel == 1 || rel == 3 || rel == 5 || rel == 6) note -= 1;
      }
      Tone(StepTime(start, s), len * stepSeconds_ * 0.85, Note(note, 1), t_.lead, 0.13, 0.015, 0.15, 0.7, 0.12,
           0.1, 1800.0 + 4000.0 * t_.brightness, 0.0, true, 0.004);
    }
  }

  void Drums(double start, engine::Random& random) {
    for (int s = 0; s < 16; ++s) {
      const double at = StepTime(start, s);
      if (t_.kick[s] == 'x') Kick(at);
      if (t_.snare[s] == 'x') Noise(at, 0.18, 0.16, 1800.0, 200.0, random, 0.1, 185.0);
    }
  }

  void Hats(double start, engine::Random& random) {
    for (int s = 0; s < 16; ++s)
      if (t_.hat[s] == 'x') Noise(StepTime(start, s), 0.05, 0.12, 14000.0, 5000.0, random, -0.3, 0.0);
  }

  void Kick(double at) {
    const auto begin = static_cast<std::size_t>(at * rate_);
    const auto end = std::min(frames_, begin + static_cast<std::size_t>(0.35 * rate_));
    double phase = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
      const double t = static_cast<double>(i - begin) / rate_;
      // The pitch drops from 138 Hz towards 48 Hz within about a tenth of a second, which gives
      // the drum its thump.
      phase += (48.0 + 90.0 * std::exp(-t * 30.0)) / rate_;
      const double v = 0.3 * std::sin(kTwoPi * phase) * std::exp(-t * 10.0);
      left_[i] += v;
      right_[i] += v;
    }
  }

  // A burst of noise through a band between `high` (low-pass) and `low`
  // (high-pass), with an optional body tone.
  void Noise(double at, double length, double level, double high, double low, engine::Random& random, double pan,
             double body) {
    const auto begin = static_cast<std::size_t>(at * rate_);
    const auto end = std::min(frames_, begin + static_cast<std::size_t>(length * rate_));
    LowPass lp(high, rate_), hp(low, rate_);
    const double gl = level * std::sqrt(0.5 * (1.0 - pan)), gr = level * std::sqrt(0.5 * (1.0 + pan));
    for (std::size_t i = begin; i < end; ++i) {
      const double t = static_cast<double>(i - begin) / rate_;
      // One draw a sample, filtered low-pass; taking away a second, lower low-pass of the same
      // signal leaves the band between. The decay has fallen to e^-5, under 1%, by the end of the
      // burst.
      const double n = lp(random.Range(-1.0f, 1.0f));
      double v = (n - hp(n)) * std::exp(-t * 5.0 / length);
      if (body > 0.0) v += 0.5 * std::sin(kTwoPi * body * t) * std::exp(-t * 25.0);
      left_[i] += v * gl;
      right_[i] += v * gr;
    }
  }

  engine::audio::PcmData Mixdown() {
    // A dotted-eighth echo of the melodic parts, crossed between the sides.
    const auto delay = static_cast<std::size_t>(3 * stepSeconds_ * rate_);
    for (std::size_t i = delay; i < frames_; ++i) {
      echoL_[i] += 0.35 * echoR_[i - delay];
      echoR_[i] += 0.35 * echoL_[i - delay];
      left_[i] += 0.3 * echoR_[i - delay];
      right_[i] += 0.3 * echoL_[i - delay];
    }
    // The tiny start value keeps the gain finite for a track with no sound at all.
    double peak = 1e-9;
    for (std::size_t i = 0; i < frames_; ++i) peak = std::max({peak, std::abs(left_[i]), std::abs(right_[i])});
    const double gain = kMusicPeak / peak;
    engine::audio::PcmData pcm;
    pcm.channels = 2;
    pcm.frequency = rate_;
    pcm.samples.resize(frames_ * 2);
    const auto fadeIn = static_cast<std::size_t>(0.02 * rate_);
    for (std::size_t i = 0; i < frames_; ++i) {
      // Fades in over 0.02 seconds and out over the last half second. The fades come after the
      // gain and can just lower a sample, so the peak limit holds.
      const double fade = std::min({1.0, static_cast<double>(i) / fadeIn,
                                    static_cast<double>(frames_ - i) / (0.5 * rate_)});
      pcm.samples[2 * i] = static_cast<float>(left_[i] * gain * fade);
      pcm.samples[2 * i + 1] = static_cast<float>(right_[i] * gain * fade);
    }
    return pcm;
  }

  // Declared before `stepSeconds_` and the buffers, and initialised in this order.
  const MusicScoreTrack& t_;
  const int rate_;
  const std::vector<int>& steps_;
  const double stepSeconds_;
  std::size_t frames_ = 0;
  std::vector<double> left_, right_, echoL_, echoR_;
};

}  // namespace

engine::audio::PcmData RenderMusicTrack(const MusicScoreTrack& track, int rate) {
  return Renderer(track, rate).Render();
}

}  // namespace Varnholt::Strideon::Authoring
