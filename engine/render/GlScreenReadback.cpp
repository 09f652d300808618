/*
 * Cycles each slot through three states told apart by its fields: free (no fence, no lease),
 * copying (fence set) and lent (lease set). Request takes a slot from free to copying, Take from
 * copying to lent, and Reclaim from lent back to free. Request and Take run Reclaim before they
 * look for a slot, so returned buffers are unmapped on the context's thread and not on the
 * reader's.
 */
#include "engine/render/GlScreenReadback.h"

#include <epoxy/gl.h>

#include "engine/core/Log.h"

namespace engine {

GlScreenReadback::~GlScreenReadback() {
  for (Slot& s : slots_) {
    if (s.fence) glDeleteSync(s.fence);
    if (s.lent && !s.lent->Revoke(2000)) {
      // A reader still inside the pixels: leaving the buffer mapped beats freeing it
      // under that reader.
      Log::Error("screen read-back: a picture is still being read; its buffer is kept");
      continue;
    }
    if (s.buffer) glDeleteBuffers(1, &s.buffer);
  }
}

int GlScreenReadback::Pending() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.fence != nullptr;
  return n;
}

int GlScreenReadback::Lent() const {
  int n = 0;
  for (const Slot& s : slots_) n += s.lent && !s.lent->Returned();
  return n;
}

void GlScreenReadback::Reclaim() {
  for (Slot& s : slots_) {
    if (!s.lent || !s.lent->Returned()) continue;
    // GL may not write into a buffer that is still mapped, so it is unmapped before the slot
    // counts as free.
    glBindBuffer(GL_PIXEL_PACK_BUFFER, s.buffer);
    glUnmapBuffer(GL_PIXEL_PACK_BUFFER);
    glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
    s.lent.reset();
  }
}

bool GlScreenReadback::Request(unsigned framebuffer, int width, int height, uint64_t frame) {
  if (width <= 0 || height <= 0) return false;
  Reclaim();
  Slot* free = nullptr;
  for (Slot& s : slots_)
    if (!s.fence && !s.lent) {
      free = &s;
      break;
    }
  if (!free) return false;
  const GLsizeiptr bytes = static_cast<GLsizeiptr>(width) * height * 4;
  if (!free->buffer) glGenBuffers(1, &free->buffer);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, free->buffer);
  if (free->width != width || free->height != height)
    glBufferData(GL_PIXEL_PACK_BUFFER, bytes, nullptr, GL_STREAM_READ);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // With a pack buffer bound, the null pointer is an offset of 0 into it, and the call queues the
  // copy instead of waiting for pixels.
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  free->fence = glFenceSync(GL_SYNC_GPU_COMMANDS_COMPLETE, 0);
  // Take polls with a zero timeout and no flush flag, so the fence has to be sent to the GPU here
  // or it might not signal.
  glFlush();
  free->width = width;
  free->height = height;
  free->frame = frame;
  free->order = ++requests_;
  return true;
}

bool GlScreenReadback::Take(ScreenPixels& out) {
  Reclaim();
  Slot* oldest = nullptr;
  for (Slot& s : slots_)
    if (s.fence && (!oldest || s.order < oldest->order)) oldest = &s;
  if (!oldest) return false;
  const GLenum state = glClientWaitSync(oldest->fence, 0, 0);
  if (state != GL_ALREADY_SIGNALED && state != GL_CONDITION_SATISFIED) return false;
  glDeleteSync(oldest->fence);
  oldest->fence = nullptr;
  const std::size_t bytes = static_cast<std::size_t>(oldest->width) * oldest->height * 4;
  glBindBuffer(GL_PIXEL_PACK_BUFFER, oldest->buffer);
  const void* data = glMapBufferRange(GL_PIXEL_PACK_BUFFER, 0, static_cast<GLsizeiptr>(bytes), GL_MAP_READ_BIT);
  glBindBuffer(GL_PIXEL_PACK_BUFFER, 0);
  // The fence is already gone, so a failed map drops this picture and leaves the slot free.
  if (!data) return false;
  oldest->lent = std::make_shared<PixelLease::State>(static_cast<const uint8_t*>(data), bytes);
  out.width = oldest->width;
  out.height = oldest->height;
  out.bottomUp = true;
  out.frame = oldest->frame;
  out.rgba.clear();
  out.lease = PixelLease(oldest->lent);
  return true;
}

}  // namespace engine
