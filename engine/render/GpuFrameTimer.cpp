/*
 * Times frames with a ring of queries: Begin starts one, End marks it pending and numbers it, and
 * Poll turns finished ones into the latest record. When Begin skips a frame, the matching End does
 * nothing, so only measured frames are numbered.
 */
#include "engine/render/GpuFrameTimer.h"

#include <epoxy/gl.h>

namespace engine {

GpuFrameTimer::~GpuFrameTimer() {
  for (Slot& s : slots_)
    if (s.id) glDeleteQueries(1, &s.id);
}

void GpuFrameTimer::Begin() {
  if (running_ >= 0) return;
  Slot& s = slots_[next_];
  if (s.pending) Poll();
  if (s.pending) return;  // the GPU is three frames behind: this one goes unmeasured
  if (!s.id) glGenQueries(1, &s.id);
  glBeginQuery(GL_TIME_ELAPSED, s.id);
  running_ = next_;
  next_ = (next_ + 1) % static_cast<int>(slots_.size());
}

void GpuFrameTimer::End() {
  if (running_ < 0) return;
  glEndQuery(GL_TIME_ELAPSED);
  Slot& s = slots_[running_];
  s.pending = true;
  s.frame = ++ended_;
  running_ = -1;
  if (latest_.cpuTimePresentCalled == 0) latest_.cpuTimePresentCalled = 1;  // incomplete until a result
}

void GpuFrameTimer::Poll() {
  for (Slot& s : slots_) {
    if (!s.pending) continue;
    GLint available = 0;
    glGetQueryObjectiv(s.id, GL_QUERY_RESULT_AVAILABLE, &available);
    if (!available) continue;
    GLuint64 ns = 0;
    glGetQueryObjectui64v(s.id, GL_QUERY_RESULT, &ns);
    s.pending = false;
    // Slots are visited by position, not age: with frames 4, 2 and 3 finished in that slot order,
    // 4 is stored and the older two are dropped.
    if (s.frame >= latest_.cpuTimeFrameComplete || latest_.cpuTimeFrameComplete == 0) {
      latest_.cpuTimePresentCalled = s.frame;
      latest_.cpuTimeFrameComplete = s.frame;
      latest_.gpuFrameTime = static_cast<double>(ns) / 1.0e6;
    }
  }
}

}  // namespace engine
