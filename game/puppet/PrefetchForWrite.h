#pragma once
// Asks for the cache line at `p` to be held for writing. Where other threads read or wrote
// the line last, a store to it waits until their copies are given up; asking a stretch
// ahead of the stores lets many of those waits overlap instead of coming one by one.

namespace Varnholt::Strideon::Resources::Scripts {

inline void PrefetchForWrite(const void* p) {
#if defined(__x86_64__) || defined(__i386__)
  __asm__ volatile("prefetchw %0" ::"m"(*static_cast<const char*>(p)));
#else
  __builtin_prefetch(p, 1);
#endif
}

}  // namespace Varnholt::Strideon::Resources::Scripts
