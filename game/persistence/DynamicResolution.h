#pragma once
// Dynamic render resolution: each frame the GPU time of the newest finished frame is
// held against the frame budget, and the scalable render buffers shrink at once when
// the GPU runs over, or grow slowly once enough evidence of headroom has gathered.
//
// The state is static (one render scale per process); a component instance drives the
// per-frame step. It runs only where the renderer delivers GPU frame timings: a
// component created without them switches the system off for good. The buffers are
// sized 0.2 + 0.8 x the scale in each direction, and resized only on frames whose
// scale was lowered or raised. Main thread only; the step allocates nothing.
#include <cstdint>
#include <memory>

#include "engine/render/FrameTiming.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Utils {

// Where timings come from and where the buffer factors go: the renderer, or a fake.
class IFrameTimingSource {
 public:
  virtual ~IFrameTimingSource() = default;
  virtual bool DeliversTimings() const = 0;
  virtual void Capture() = 0;
  virtual uint32_t Latest(uint32_t count, engine::FrameTiming* out) = 0;
  virtual void ResizeBuffers(float widthScale, float heightScale) = 0;
};

class DynamicResolution : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("DynamicResolution")

  static void Enable();
  static void Disable();
  static void SetEnabled(bool enabled);
  static bool IsEnabled() { return SystemEnabled; }
  static bool IsSupportedOnPlatform() { return PlatformSupported; }
  static double GetTargetFramerate() { return targetFramerate_; }
  // A rate of 0 or less (or not a number) is ignored.
  static void SetTargetFramerate(double framerate);

  static inline bool SystemEnabled = true;
  static inline bool PlatformSupported = true;

  // Read-outs of the controller (tests, benchmarks).
  static float RenderScale() { return renderScale_; }
  static double FrameBudgetMs() { return frameBudgetMs_; }
  static double DesiredFrameTimeMs() { return desiredFrameTimeMs_; }
  uint32_t RaiseCounter() const { return raiseCounter_; }
  double GpuFrameTimeMs() const { return gpuFrameTimeMs_; }

  // Test support: another source (none: the renderer), and the static start values.
  static void SetTimingSource(std::unique_ptr<IFrameTimingSource> source);
  static void ResetForTests();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  // One control step (what Update does while enabled and initialised).
  void Step();

 private:
  static void ResetScale();
  static void ApplyScale();
  static IFrameTimingSource& Source();
  void SampleFrameTimings();

  static inline double targetFramerate_ = 60.0;
  static inline double frameBudgetMs_ = 1000.0 / 60.0;
  static inline double desiredFrameTimeMs_ = 1000.0 / 60.0;
  static inline float renderScale_ = 1.0f;
  static inline bool initialized_ = false;

  uint32_t timingStarted_ = 0;
  engine::FrameTiming frameTimings_[1]{};
  double gpuFrameTimeMs_ = 0;
  double cpuFrameTimeMs_ = 0;
  double gpuFrameTimeDeltaMs_ = 0;
  uint32_t raiseCounter_ = 0;
};

}  // namespace Varnholt::Utils
