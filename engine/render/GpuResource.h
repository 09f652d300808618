#pragma once
#include <cstdint>
#include <vector>

namespace engine {

// Base of the CPU-side objects that a renderer mirrors on the GPU (meshes,
// textures, shaders). Each has a process-unique id and a version that grows on
// every change of its data; a renderer uploads again when the version moves.
// When the object dies its id is queued, and the renderer frees the GPU copy
// at its next frame, on its own thread.
class GpuResource {
 public:
  GpuResource();
  GpuResource(const GpuResource& other);
  GpuResource& operator=(const GpuResource& other);
  virtual ~GpuResource();

  uint64_t ResourceId() const { return id_; }
  uint64_t Version() const { return version_; }

  // Takes the ids of resources destroyed since the last call. The renderer in
  // use drains it each frame (one renderer draws at a time).
  static std::vector<uint64_t> TakeReleased();

 protected:
  void MarkChanged() { ++version_; }

 private:
  uint64_t id_;
  uint64_t version_ = 1;
};

}  // namespace engine
