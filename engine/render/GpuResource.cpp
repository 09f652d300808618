#include "engine/render/GpuResource.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace engine {
namespace {
std::atomic<uint64_t> gNextId{1};
std::mutex gReleasedMutex;
// Kept alive to the very end: meshes held by other statics die after it otherwise.
std::vector<uint64_t>& Released() {
  static auto* released = new std::vector<uint64_t>();
  return *released;
}
}  // namespace

GpuResource::GpuResource() : id_(gNextId++) {}
GpuResource::GpuResource(const GpuResource& other) : id_(gNextId++), version_(other.version_) {}
GpuResource& GpuResource::operator=(const GpuResource& other) {
  if (this != &other) version_ = std::max(version_, other.version_) + 1;
  return *this;
}

GpuResource::~GpuResource() {
  std::lock_guard lock(gReleasedMutex);
  Released().push_back(id_);
}

std::vector<uint64_t> GpuResource::TakeReleased() {
  std::lock_guard lock(gReleasedMutex);
  std::vector<uint64_t> out;
  out.swap(Released());
  return out;
}

}  // namespace engine
