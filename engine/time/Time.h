#pragma once
// Frame time, time scale and the fixed physics step.
#include <cstdint>

namespace engine {

class Time {
 public:
  // Scaled time of the current frame (capped by MaximumDeltaTime, times TimeScale).
  static float DeltaTime();
  // Real time of the current frame, before the cap and the scale.
  static float UnscaledDeltaTime();
  static float TimeScale();
  // A negative or non-finite scale is refused (std::invalid_argument).
  static void SetTimeScale(float scale);
  // The longest frame the clock will count, so a stall cannot make it catch up without end.
  static float MaximumDeltaTime();
  static void SetMaximumDeltaTime(float seconds);
  // Length of one physics step; 0.02 s unless set. A step of 0 or less is refused.
  static float FixedDeltaTime();
  static void SetFixedDeltaTime(float seconds);
  // Scaled seconds since start, and unscaled seconds of frame time since start.
  static double TimeSinceStart();
  static double UnscaledTime();
  // Wall-clock seconds since the process (or the last Reset) started.
  static double RealtimeSinceStartup();
  static int64_t FrameCount();
  // Frames per second the loop paces itself to; -1 runs unpaced.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  // Engine internals: advance to the next frame with `unscaledDt` seconds of real time.
  static void BeginFrame(float unscaledDt);
  static void Reset();
  // Drives RealtimeSinceStartup by hand (tests); off returns to the wall clock.
  static void SetManualRealtime(bool manual);
  static void AdvanceManualRealtime(double seconds);
};

}  // namespace engine
