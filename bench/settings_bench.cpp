// The dynamic render scale holding a fill-heavy scene near its frame budget, and the
// cost of recording a clip, both in a hidden 1280x720 window on Mesa's software
// rasteriser. Each runs once (Iterations(1)): the figures are counters.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/math/Math.h"
#include "engine/platform/GraphicsWindow.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/video/ScreenRecorder.h"
#include "bench/BenchWindow.h"
#include "game/persistence/DynamicResolution.h"
#include "tests/support/FillLayers.h"
#include "tests/support/SimulatedGpuTimings.h"

namespace {

using Varnholt::Utils::DynamicResolution;

bool OpenWindow(benchmark::State& state) {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(false);
  if (!bench::OpenBenchWindow(state)) return false;
  engine::RenderSystem::Install();
  auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
  cam->ClearFlags = engine::ClearMode::SolidColor;
  cam->BackgroundColor = {0.05f, 0.05f, 0.08f, 1};
  return true;
}

void Close() {
  engine::Engine::Get().Reset();
  engine::Graphics::Reset();
  DynamicResolution::ResetForTests();
}

double Median(std::vector<double> v) {
  if (v.empty()) return 0;
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

// GPU times of `frames` frames (complete records only).
std::vector<double> GpuTimes(int frames) {
  std::vector<double> out;
  uint64_t last = 0;
  for (int i = 0; i < frames; ++i) {
    engine::Engine::Get().RunFrame(1.0f / 60.0f);
    engine::Graphics::CaptureFrameTimings();
    engine::FrameTiming t;
    engine::Graphics::GetLatestFrameTimings(1, &t);
    if (t.cpuTimeFrameComplete >= t.cpuTimePresentCalled && t.cpuTimeFrameComplete != last && t.gpuFrameTime > 0) {
      out.push_back(t.gpuFrameTime);
      last = t.cpuTimeFrameComplete;
    }
  }
  return out;
}

// The control loop runs on a stand-in GPU whose time follows the render buffers' pixel
// count from the real full-scale time of this scene: the software rasteriser's own timer
// swings with the machine's load (other builds and tests on the same cores), which would
// move the loop, not the scene. The controller's resizes still reach the real renderer,
// whose GPU times over the held frames are reported beside the loop's.
void DynamicResolutionHold(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  const double budget = 1000.0 / 60.0;
  // Enough layers for at least twice the budget at full scale.
  int layers = 20;
  double full = 0;
  for (;;) {
    engine::test::AddFillLayers(layers, 0.04f);
    full = Median(GpuTimes(20));
    if (full >= 2.0 * budget || layers >= 2000) break;
    layers *= 2;
  }
  engine::test::SimulatedGpuTimings::Gpu gpu;
  gpu.fullMs = full;
  gpu.jitter = 0.02;
  gpu.onResize = [](float w, float h) { engine::Graphics::SetRenderScale(w, h); };
  DynamicResolution::SetTimingSource(std::make_unique<engine::test::SimulatedGpuTimings>(gpu));
  engine::GameObject::Create("DynamicResolution")->AddComponent<DynamicResolution>();
  DynamicResolution::SetTargetFramerate(60);
  double held = 0, realHeld = 0;
  for (auto _ : state) {
    GpuTimes(300);  // settle
    const std::size_t from = gpu.gpuMs.size();
    realHeld = Median(GpuTimes(300));
    held = Median(std::vector<double>(gpu.gpuMs.begin() + static_cast<std::ptrdiff_t>(from), gpu.gpuMs.end()));
  }
  state.counters["layers"] = layers;
  state.counters["budgetMs"] = budget;
  state.counters["fullScaleGpuMs"] = full;
  state.counters["fullOverBudget"] = full / budget;
  state.counters["heldGpuMs"] = held;
  state.counters["heldOverBudget"] = held / budget;
  state.counters["realHeldGpuMs"] = realHeld;
  state.counters["realHeldOverBudget"] = realHeld / budget;
  state.counters["renderScale"] = DynamicResolution::RenderScale();
  Close();
}
BENCHMARK(DynamicResolutionHold)->Iterations(1)->Unit(benchmark::kSecond);

void ClipRecordFrame(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  engine::test::AddFillLayers(4, 0.04f);
  const std::string path = (std::filesystem::temp_directory_path() / "strideon-bench-clip.mp4").string();
  engine::video::ScreenRecorder recorder;
  double mainMs = 0, mainCpuMs = 0, encodeMs = 0, frames = 0;
  for (auto _ : state) {
    std::string error;
    if (!recorder.Prepare({720, 405, 4898880, 30}, path, error) || !recorder.Start(error)) {
      state.SkipWithError(error.c_str());
      break;
    }
    for (int i = 0; i < 300; ++i) engine::Engine::Get().RunFrame(1.0f / 60.0f);
    recorder.Stop(error);
    frames = static_cast<double>(recorder.FramesEncoded());
    const double captured = std::max<double>(1, static_cast<double>(recorder.FramesCaptured()));
    mainMs = recorder.MainThreadSeconds() * 1000.0 / captured;
    mainCpuMs = recorder.MainThreadCpuSeconds() * 1000.0 / captured;
    encodeMs = recorder.EncodeSeconds() * 1000.0 / std::max(1.0, frames);
  }
  state.counters["framesEncoded"] = frames;
  state.counters["mainThreadMsPerFrame"] = mainMs;
  state.counters["mainThreadCpuMsPerFrame"] = mainCpuMs;
  state.counters["encoderMsPerFrame"] = encodeMs;
  state.SetLabel(recorder.EncoderName());
  std::filesystem::remove(path);
  Close();
}
BENCHMARK(ClipRecordFrame)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace
