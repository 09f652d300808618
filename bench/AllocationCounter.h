#pragma once
// Heap allocations made by this process since it started: every operator new of
// the benchmark binary and every allocation Bullet makes through its allocator
// hooks (its own arrays, pools and shapes bypass operator new). Once the engine
// makes its first physics world, Bullet's allocations go through the engine's
// pool, which takes fresh memory with operator new: counted here too.
#include <cstdint>

namespace bench {

uint64_t Allocations();

}  // namespace bench
