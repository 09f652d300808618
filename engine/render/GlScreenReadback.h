#pragma once
// Asynchronous read-back of a framebuffer: each request copies it into a pixel-pack
// buffer of a small ring and sets a fence; a copy is handed out once its fence has
// passed, so the CPU never waits for the GPU. The copy is not copied again: the buffer
// is mapped and lent out (PixelLease), and goes back into the ring once the holder has
// read or dropped it. A request with every buffer busy is refused. Needs the renderer's
// context current on the calling thread (the holder may read on any thread).
#include <array>
#include <cstdint>
#include <memory>

#include "engine/render/ScreenPixels.h"

typedef struct __GLsync* GLsync;

namespace engine {

class GlScreenReadback {
 public:
  // Copies in flight plus pictures a consumer holds (a queue of a few frames).
  static constexpr int kBuffers = 9;

  GlScreenReadback() = default;
  ~GlScreenReadback();
  GlScreenReadback(const GlScreenReadback&) = delete;
  GlScreenReadback& operator=(const GlScreenReadback&) = delete;

  bool Request(unsigned framebuffer, int width, int height, uint64_t frame);
  // The oldest finished copy, lent into `out.lease`; false when none is ready.
  bool Take(ScreenPixels& out);
  int Pending() const;  // copies requested and not yet taken
  int Lent() const;     // copies taken and not yet given back

 private:
  struct Slot {
    unsigned buffer = 0;
    GLsync fence = nullptr;
    std::shared_ptr<PixelLease::State> lent;
    int width = 0, height = 0;
    uint64_t frame = 0;
    uint64_t order = 0;
  };
  void Reclaim();

  std::array<Slot, kBuffers> slots_{};
  uint64_t requests_ = 0;
};

}  // namespace engine
