#pragma once
// A stand-in GPU for the dynamic render scale's control loop: each frame's GPU time
// follows the pixel count of the render buffers (the time of the full-size frame times
// the buffer factor squared, plus a fixed part that does not scale), jittered by up to
// ±`jitter` of itself from a seeded generator, as a real GPU's timer varies a little
// from frame to frame. Like a real timer it reports a frame `lagFrames` fetches late,
// at the buffer factor that frame was drawn at. The buffer factors the controller asks for are recorded and
// passed on (to the real renderer, say), so a window can follow the loop while the
// loop's figures stay free of whatever else the machine is doing.
#include <cstdint>
#include <deque>
#include <functional>
#include <random>
#include <vector>

#include "engine/render/FrameTiming.h"
#include "game/persistence/DynamicResolution.h"

namespace engine::test {

class SimulatedGpuTimings final : public Varnholt::Utils::IFrameTimingSource {
 public:
  struct Gpu {
    double fullMs = 0;    // the scaled part at full size
    double fixedMs = 0;   // the part that does not scale
    double jitter = 0;    // the largest deviation, as a fraction of the time
    double cpuMs = 4;     // the CPU's time per frame
    int lagFrames = 2;
    uint32_t seed = 1;
    std::function<void(float, float)> onResize;  // every resize, also to factor 1
    // Read-outs: the GPU time of every frame fetched, and the factor in force.
    std::vector<double> gpuMs;
    float factor = 1;
  };

  explicit SimulatedGpuTimings(Gpu& gpu) : gpu_(gpu), random_(gpu.seed) {}

  bool DeliversTimings() const override { return true; }
  void Capture() override {}
  uint32_t Latest(uint32_t count, FrameTiming* out) override {
    if (count == 0 || !out) return 0;
    std::uniform_real_distribution<double> spread(-gpu_.jitter, gpu_.jitter);
    drawn_.push_back(gpu_.factor);
    if (static_cast<int>(drawn_.size()) > gpu_.lagFrames + 1) drawn_.pop_front();
    const double f = drawn_.front();
    const double ms = (gpu_.fixedMs + gpu_.fullMs * f * f) * (1.0 + spread(random_));
    gpu_.gpuMs.push_back(ms);
    ++frame_;
    *out = {};
    out->cpuTimePresentCalled = out->cpuTimeFrameComplete = frame_;
    out->gpuFrameTime = ms;
    out->cpuFrameTime = gpu_.cpuMs;
    out->widthScale = out->heightScale = gpu_.factor;
    return 1;
  }
  void ResizeBuffers(float w, float h) override {
    gpu_.factor = w;
    if (gpu_.onResize) gpu_.onResize(w, h);
  }

 private:
  Gpu& gpu_;
  std::mt19937 random_;
  std::deque<float> drawn_;  // the factors of the frames not yet reported, oldest first
  uint64_t frame_ = 0;
};

}  // namespace engine::test
