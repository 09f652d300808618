#include "engine/physics/BulletMemory.h"

#include <cstdint>
#include <cstdlib>
#include <mutex>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace engine::physics {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPool = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPool = false;
#else
constexpr bool kPool = true;
#endif
#else
constexpr bool kPool = true;
#endif

// Blocks of 2^(kMinShift + c) bytes for c < kClasses; larger ones are not kept.
constexpr int kMinShift = 4;
constexpr int kClasses = 16;  // up to 512 KiB
constexpr int kLarge = kClasses;

// In front of every block: a mark that says it is ours (its address mixed in, so
// that whatever lies in front of another allocator's block cannot pass for it),
// and its size class.
struct alignas(16) Header {
  uint64_t mark;
  uint64_t sizeClass;
};
constexpr uint64_t kMark = 0x5b2c9e4f17d3a861ull;

uint64_t MarkOf(const Header* h) { return kMark ^ reinterpret_cast<uintptr_t>(h); }

struct FreeBlock {
  FreeBlock* next;
};

// Trivially destructible, so that Bullet objects freed during exit still find them.
std::mutex gLock;
FreeBlock* gFree[kClasses];

int ClassOf(size_t size) {
  int c = 0;
  while (c < kClasses && (size_t{1} << (kMinShift + c)) < size) ++c;
  return c;
}

void* Take(size_t size) {
  const int c = ClassOf(size);
  if (c < kClasses) {
    std::lock_guard<std::mutex> hold(gLock);
    if (FreeBlock* b = gFree[c]) {
      gFree[c] = b->next;
      return b;
    }
  }
  const size_t bytes = c < kClasses ? size_t{1} << (kMinShift + c) : size;
  auto* h = static_cast<Header*>(::operator new(sizeof(Header) + bytes));
  h->mark = MarkOf(h);
  h->sizeClass = c < kClasses ? c : kLarge;
  return h + 1;
}

void Give(void* p) {
  if (!p) return;
  Header* h = static_cast<Header*>(p) - 1;
  if (h->mark != MarkOf(h)) {  // taken from the heap before the pool was installed
    std::free(p);
    return;
  }
  if (h->sizeClass >= static_cast<uint64_t>(kClasses)) {
    h->mark = 0;
    ::operator delete(h);
    return;
  }
  std::lock_guard<std::mutex> hold(gLock);
  auto* b = static_cast<FreeBlock*>(p);
  b->next = gFree[h->sizeClass];
  gFree[h->sizeClass] = b;
}

bool gInstalled = false;

}  // namespace

void UseBulletMemoryPool() {
  if constexpr (!kPool) return;
  static const bool installed = [] {
    btAlignedAllocSetCustom(&Take, &Give);
    return true;
  }();
  gInstalled = installed;
}

bool BulletMemoryPooled() { return gInstalled; }

}  // namespace engine::physics
