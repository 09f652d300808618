/*
 * Adjusts the render resolution each frame so that GPU time fits the frame budget. Update calls
 * Step, which samples the latest timing, compares GPU time with the budget, and lowers the scale
 * at once or raises it slowly through a counter. Timings and resizing both go through Source(),
 * the renderer unless another source is installed.
 */
#include "game/persistence/DynamicResolution.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"

STRIDEON_COMPONENT(Varnholt::Utils::DynamicResolution, "DynamicResolution");

namespace Varnholt::Utils {
namespace {

class RendererTimings final : public IFrameTimingSource {
 public:
  bool DeliversTimings() const override { return engine::Graphics::DeliversFrameTimings(); }
  void Capture() override { engine::Graphics::CaptureFrameTimings(); }
  uint32_t Latest(uint32_t count, engine::FrameTiming* out) override {
    return engine::Graphics::GetLatestFrameTimings(count, out);
  }
  void ResizeBuffers(float w, float h) override { engine::Graphics::SetRenderScale(w, h); }
};

std::unique_ptr<IFrameTimingSource>& Installed() {
  static std::unique_ptr<IFrameTimingSource> source;
  return source;
}

float Clamp01(float x) { return x < 0.0f ? 0.0f : (x > 1.0f ? 1.0f : x); }

bool Usable(const engine::FrameTiming& t) {
  return std::isfinite(t.gpuFrameTime) && std::isfinite(t.cpuFrameTime) && t.gpuFrameTime >= 0 &&
         t.cpuFrameTime >= 0;
}

}  // namespace

IFrameTimingSource& DynamicResolution::Source() {
  static RendererTimings renderer;
  return Installed() ? *Installed() : renderer;
}

void DynamicResolution::SetTimingSource(std::unique_ptr<IFrameTimingSource> source) {
  Installed() = std::move(source);
}

void DynamicResolution::ResetForTests() {
  SystemEnabled = true;
  PlatformSupported = true;
  targetFramerate_ = 60.0;
  frameBudgetMs_ = desiredFrameTimeMs_ = 1000.0 / 60.0;
  renderScale_ = 1.0f;
  initialized_ = false;
  Installed().reset();
}

void DynamicResolution::Enable() {
  if (PlatformSupported) SystemEnabled = true;
}

void DynamicResolution::Disable() {
  if (!PlatformSupported) return;
  SystemEnabled = false;
  ResetScale();
}

void DynamicResolution::SetEnabled(bool enabled) {
  if (!PlatformSupported) return;
  if (enabled)
    Enable();
  else
    Disable();
}

void DynamicResolution::SetTargetFramerate(double framerate) {
  // Written as a negated comparison so that NaN is refused as well. A target of 30 gives 33.3 ms.
  if (!(framerate > 0) || !std::isfinite(framerate)) return;
  targetFramerate_ = framerate;
  desiredFrameTimeMs_ = 1000.0 / framerate;
  ResetScale();
}

void DynamicResolution::ResetScale() {
  renderScale_ = 1.0f;
  Source().ResizeBuffers(1.0f, 1.0f);
}

void DynamicResolution::ApplyScale() {
  // Maps the 0..1 scale to a buffer factor of 0.2..1, so the buffers never shrink to nothing:
  // scale 0.5 gives 0.6.
  const float factor = renderScale_ >= 0.0f ? 0.2f + 0.8f * std::min(renderScale_, 1.0f) : 0.2f;
  Source().ResizeBuffers(factor, factor);
}

void DynamicResolution::Awake() {
  // Without timings there is nothing to steer by; clearing PlatformSupported also turns later
  // Enable calls into no-ops.
  if (!Source().DeliversTimings()) {
    SystemEnabled = false;
    PlatformSupported = false;
  }
  initialized_ = true;
}

void DynamicResolution::OnDestroy() {
  if (SystemEnabled) ResetScale();
}

void DynamicResolution::Update() {
  if (!SystemEnabled || !initialized_) return;
  Step();
}

void DynamicResolution::SampleFrameTimings() {
  if (timingStarted_ == 0) {
    timingStarted_ = 1;
    return;
  }
  IFrameTimingSource& source = Source();
  source.Capture();
  source.Latest(1, frameTimings_);
  const engine::FrameTiming& t = frameTimings_[0];
  // An incomplete frame keeps the previous figures, and Step still decides on those.
  if (t.cpuTimeFrameComplete < t.cpuTimePresentCalled) return;
  if (!Usable(t)) return;  // a timing that is not a time counts as incomplete
  // The first sample has nothing to be compared with, so the delta is left alone.
  if (gpuFrameTimeMs_ != 0) gpuFrameTimeDeltaMs_ = t.gpuFrameTime - gpuFrameTimeMs_;
  gpuFrameTimeMs_ = t.gpuFrameTime;
  cpuFrameTimeMs_ = t.cpuFrameTime;
  // When the CPU is slower than the target, its time becomes the budget: with 16.7 ms wanted and
  // 20 ms of CPU, the GPU may take 20 ms too.
  frameBudgetMs_ = std::max(desiredFrameTimeMs_, cpuFrameTimeMs_);
}

void DynamicResolution::Step() {
  SampleFrameTimings();
  const double headroom = frameBudgetMs_ - gpuFrameTimeMs_;
  if (headroom < 0) {
    raiseCounter_ = 0;
    // Over budget: 20 ms of GPU against 16 ms is a headroom of -4, so the scale falls by 0.25.
    renderScale_ = Clamp01(renderScale_ + static_cast<float>(headroom / frameBudgetMs_));
    ApplyScale();
  } else if (gpuFrameTimeDeltaMs_ > headroom) {
    raiseCounter_ = 0;
    renderScale_ = Clamp01(renderScale_ - static_cast<float>(gpuFrameTimeDeltaMs_ / frameBudgetMs_));
    ApplyScale();
  } else {
    // Falling GPU time reaches the threshold of 60 in six frames, steady time with over 6%
    // headroom in twenty. Other frames leave the counter as it is.
    if (gpuFrameTimeDeltaMs_ < 0)
      raiseCounter_ += 10;
    else if (headroom > 0.06 * frameBudgetMs_ && gpuFrameTimeDeltaMs_ < 0.035 * frameBudgetMs_)
      raiseCounter_ += 3;
    if (raiseCounter_ >= 60) {
      raiseCounter_ = 0;
      const float h = static_cast<float>(headroom / frameBudgetMs_);
      // The step grows with the headroom share: 0.00875 up to 10%, about 0.0219 at 30%, and 0.035
      // from 50%.
      const float t = h < 0.1f ? 0.0f : (std::min(h, 0.5f) - 0.1f) / 0.4f;
      const float step = 0.035f * (0.25f + 0.75f * std::min(t, 1.0f));
      renderScale_ = Clamp01(renderScale_ + step);
      ApplyScale();
    }
  }
}

}  // namespace Varnholt::Utils
