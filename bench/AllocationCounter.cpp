// The global operator new of the benchmark binary, counting; and Bullet's
// allocator hooks, counting too. Both hand out plain malloc memory, so memory
// taken before the hooks were set is freed the same way.
#include "AllocationCounter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <LinearMath/btAlignedAllocator.h>

namespace {

// Constant-initialised, so allocations made by other static constructors can count before this
// file's own have run. Relaxed order is enough because the number guards no other data.
std::atomic<uint64_t> gAllocations{0};

// Counts the attempt even if malloc then fails. A size of 0 asks for 1 byte, because malloc(0) may
// return null and operator new would take that for a failure.
void* Take(std::size_t size) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  return std::malloc(size ? size : 1);
}

void* TakeAligned(std::size_t size, std::size_t alignment) {
  gAllocations.fetch_add(1, std::memory_order_relaxed);
  void* p = nullptr;
  // posix_memalign rejects alignments smaller than a pointer; with 8-byte pointers, a request for
  // 4 becomes 8.
  if (alignment < sizeof(void*)) alignment = sizeof(void*);
  return posix_memalign(&p, alignment, size ? size : 1) == 0 ? p : nullptr;
}

void* BulletAlloc(size_t size) { return Take(size); }
void BulletFree(void* p) { std::free(p); }

// The constructor of this static object sets the hooks before main starts.
struct BulletHooks {
  BulletHooks() { btAlignedAllocSetCustom(&BulletAlloc, &BulletFree); }
} gBulletHooks;

}  // namespace

namespace bench {

// Frees never lower the total, so the cost of a stretch of code is the difference between two
// readings.
uint64_t Allocations() { return gAllocations.load(std::memory_order_relaxed); }

}  // namespace bench

void* operator new(std::size_t size) {
  if (void* p = Take(size)) return p;
  throw std::bad_alloc();
}
// Forwards to the single-object form, which counts once and throws on failure; the nothrow forms
// return null instead.
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Take(size); }
void* operator new(std::size_t size, std::align_val_t a) {
  if (void* p = TakeAligned(size, static_cast<std::size_t>(a))) return p;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size, std::align_val_t a) { return operator new(size, a); }
void* operator new(std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return TakeAligned(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a, const std::nothrow_t&) noexcept {
  return TakeAligned(size, static_cast<std::size_t>(a));
}
// Every delete form ends in free, which accepts memory from both malloc and posix_memalign, so
// size and alignment can be ignored. A new form that takes memory elsewhere would break this.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
