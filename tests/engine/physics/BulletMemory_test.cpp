#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include <LinearMath/btAlignedAllocator.h>

#include "engine/physics/BulletMemory.h"
#include "engine/physics/SimWorld.h"

namespace engine::physics {
namespace {

TEST(BulletMemory, AFreedBlockServesTheNextAllocationOfItsSizeAndBulletWorldsStillWork) {
  { SimWorld world; }  // the first world installs the pool
  if (!BulletMemoryPooled()) GTEST_SKIP() << "Bullet keeps its own allocator under AddressSanitizer";
  struct Case {
    size_t size;
    bool reused;  // kept for the next allocation of its size
  };
  const Case cases[] = {{1, true}, {16, true}, {17, true}, {4000, true}, {300000, true}, {2u << 20, false}};
  for (const Case& c : cases) {
    void* a = btAlignedAlloc(c.size, 16);
    ASSERT_NE(a, nullptr) << c.size;
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u) << c.size;
    std::memset(a, 0xab, c.size);  // the whole block is the caller's
    btAlignedFree(a);
    void* b = btAlignedAlloc(c.size, 16);
    if (c.reused) {
      EXPECT_EQ(b, a) << c.size;
    }
    std::memset(b, 0xcd, c.size);
    btAlignedFree(b);
  }
  // Blocks of two sizes handed back in another order than they were taken.
  void* small[3];
  void* big[3];
  for (int i = 0; i < 3; ++i) {
    small[i] = btAlignedAlloc(40, 16);
    big[i] = btAlignedAlloc(5000, 16);
  }
  for (int i : {2, 0, 1}) {
    btAlignedFree(big[i]);
    btAlignedFree(small[i]);
  }
  void* again = btAlignedAlloc(5000, 16);
  EXPECT_EQ(again, big[1]);  // the last one freed
  btAlignedFree(again);
}

}  // namespace
}  // namespace engine::physics
