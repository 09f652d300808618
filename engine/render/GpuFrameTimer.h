#pragma once
// GPU time of each frame by OpenGL timer queries (GL_TIME_ELAPSED) in a ring of three,
// so a result is read only once it is available and the CPU never waits for the GPU.
// A frame whose query slot is still busy goes unmeasured. Needs the renderer's
// context current on the calling thread.
#include <array>
#include <cstdint>

#include "engine/render/FrameTiming.h"

namespace engine {

class GpuFrameTimer {
 public:
  GpuFrameTimer() = default;
  ~GpuFrameTimer();
  GpuFrameTimer(const GpuFrameTimer&) = delete;
  GpuFrameTimer& operator=(const GpuFrameTimer&) = delete;

  // Around the frame's GL work: Begin is ignored while a frame is being timed.
  void Begin();
  void End();
  // Collects finished results without waiting; the newest becomes Latest().
  void Poll();
  // The newest finished frame, or an incomplete record before the first.
  const FrameTiming& Latest() const { return latest_; }
  uint64_t FramesEnded() const { return ended_; }

 private:
  struct Slot {
    unsigned id = 0;
    bool pending = false;
    uint64_t frame = 0;
  };
  std::array<Slot, 3> slots_{};
  int next_ = 0;
  int running_ = -1;
  uint64_t ended_ = 0;
  FrameTiming latest_{};
};

}  // namespace engine
