#pragma once
// One frame's timing as the renderer measured it. A record is complete when its
// frame-complete stamp is not below its present-called stamp; an incomplete one
// holds no GPU time yet. Stamps count presented frames (1 for the first).
#include <cstdint>

namespace engine {

struct FrameTiming {
  uint64_t cpuTimePresentCalled = 0;
  double cpuFrameTime = 0;  // ms: the engine's work on the frame, pacing left out
  uint64_t cpuTimeFrameComplete = 0;
  double gpuFrameTime = 0;  // ms: the GPU's work on the frame's commands
  float heightScale = 1;
  float widthScale = 1;
  uint32_t syncInterval = 0;
};

}  // namespace engine
