/*
 * Two threads increment one atomic; joining both before the read guarantees 2.
 */
#include <gtest/gtest.h>
#include <atomic>
#include <thread>
TEST(SmokeThreaded, ThreadsJoin) {
  std::atomic<int> n{0};
  std::thread a([&] { ++n; }), b([&] { ++n; });
  a.join(); b.join();
  EXPECT_EQ(n.load(), 2);
}
