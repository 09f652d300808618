/*
 * Keeps the engine's clocks in one process-wide state. BeginFrame advances the frame clocks, and
 * the getters return what it last stored. Realtime runs apart from frames, read from the steady
 * clock or, in manual mode, from a counter moved by hand.
 */
#include "engine/time/Time.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <stdexcept>

namespace engine {
namespace {

struct TimeState {
  float delta = 0, unscaledDelta = 0, scale = 1, maxDelta = 1.0f / 3.0f, fixed = 0.02f;
  double time = 0, unscaledTime = 0;
  int64_t frame = 0;
  int targetFps = -1;
  bool manualReal = false;
  double manualRealNow = 0;
  std::chrono::steady_clock::time_point start = std::chrono::steady_clock::now();
};

// Built on the first call, so static initialisers elsewhere may use it; realtime counts from that
// call.
TimeState& S() {
  static TimeState s;
  return s;
}

}  // namespace

float Time::DeltaTime() { return S().delta; }
float Time::UnscaledDeltaTime() { return S().unscaledDelta; }
float Time::TimeScale() { return S().scale; }
void Time::SetTimeScale(float scale) {
  // Written as a negated comparison so that NaN is refused too; 0 is accepted and stops scaled
  // time.
  if (!(scale >= 0.0f) || !std::isfinite(scale)) throw std::invalid_argument("time scale must be a finite value of 0 or more");
  S().scale = scale;
}
float Time::MaximumDeltaTime() { return S().maxDelta; }
void Time::SetMaximumDeltaTime(float s) {
  // Infinity passes, which leaves frames uncapped.
  if (!(s > 0.0f)) throw std::invalid_argument("maximum frame time must be positive");
  S().maxDelta = s;
}
float Time::FixedDeltaTime() { return S().fixed; }
void Time::SetFixedDeltaTime(float s) {
  if (!(s > 0.0f) || !std::isfinite(s)) throw std::invalid_argument("the physics step must be positive");
  S().fixed = s;
}
double Time::TimeSinceStart() { return S().time; }
double Time::UnscaledTime() { return S().unscaledTime; }
double Time::RealtimeSinceStartup() {
  auto& s = S();
  if (s.manualReal) return s.manualRealNow;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - s.start).count();
}
int64_t Time::FrameCount() { return S().frame; }
int Time::TargetFrameRate() { return S().targetFps; }
void Time::SetTargetFrameRate(int fps) { S().targetFps = fps <= 0 ? -1 : fps; }

void Time::BeginFrame(float unscaledDt) {
  auto& s = S();
  s.frame++;
  // A negative or NaN duration counts as 0, so unscaled time never runs backwards.
  s.unscaledDelta = std::max(0.0f, unscaledDt);
  // The cap comes before the scale: with the defaults a 0.5 s frame gives a delta of 1/3, or 2/3
  // at scale 2, while unscaled time gains the full 0.5.
  float capped = std::min(s.unscaledDelta, s.maxDelta);
  s.delta = capped * s.scale;
  s.time += s.delta;
  s.unscaledTime += s.unscaledDelta;
}

void Time::Reset() {
  bool manual = S().manualReal;
  // Settings return to their defaults and realtime restarts; only the manual mode survives, its
  // counter at 0.
  S() = TimeState{};
  S().manualReal = manual;
}

void Time::SetManualRealtime(bool manual) {
  S().manualReal = manual;
  // Cleared on every call, so advances made before switching on are lost.
  S().manualRealNow = 0;
}
void Time::AdvanceManualRealtime(double seconds) { S().manualRealNow += seconds; }

}  // namespace engine
