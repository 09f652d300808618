#pragma once
// Asynchronous read-back of a framebuffer: each request copies it into one of three
// pixel-pack buffers and sets a fence; a copy is handed out once its fence has passed,
// so the CPU never waits for the GPU. A request with every buffer busy is refused.
// Needs the renderer's context current on the calling thread.
#include <array>
#include <cstdint>

#include "engine/render/ScreenPixels.h"

typedef struct __GLsync* GLsync;

namespace engine {

class GlScreenReadback {
 public:
  GlScreenReadback() = default;
  ~GlScreenReadback();
  GlScreenReadback(const GlScreenReadback&) = delete;
  GlScreenReadback& operator=(const GlScreenReadback&) = delete;

  bool Request(unsigned framebuffer, int width, int height, uint64_t frame);
  // The oldest finished copy into `out` (its buffer reused); false when none is ready.
  bool Take(ScreenPixels& out);
  int Pending() const;

 private:
  struct Slot {
    unsigned buffer = 0;
    GLsync fence = nullptr;
    int width = 0, height = 0;
    uint64_t frame = 0;
    uint64_t order = 0;
  };
  std::array<Slot, 3> slots_{};
  uint64_t requests_ = 0;
};

}  // namespace engine
