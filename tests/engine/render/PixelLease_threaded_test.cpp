// Pixels lent across threads: read once, given back unread, or revoked by a renderer
// that must free them, also while another thread is reading.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "engine/render/PixelLease.h"

namespace engine {
namespace {

// Lends a sixteen-byte buffer through a lease and asks the state behind it whether the buffer is
// back. The lease side reads, drops, moves or goes out of scope, while the state side calls
// Returned or Revoke, possibly during a read on another thread. The members initialise in
// declaration order, each from the one before, so the pixels must stay first and the lease last.
struct Lent {
  std::vector<uint8_t> pixels = std::vector<uint8_t>(16, 7);
  std::shared_ptr<PixelLease::State> state = std::make_shared<PixelLease::State>(pixels.data(), pixels.size());
  PixelLease lease{state};
};

TEST(PixelLease, ReadsOnceOnAnotherThreadAndThenGivesTheBufferBack) {
  Lent l;
  EXPECT_FALSE(l.state->Returned());
  int sum = 0;
  std::thread reader([&] {
    EXPECT_TRUE(l.lease.Read([&](const uint8_t* p, std::size_t n) {
      for (std::size_t i = 0; i < n; ++i) sum += p[i];
    }));
  });
  // The reader writes a plain int, so the sum may be looked at only after this join.
  reader.join();
  EXPECT_EQ(sum, 16 * 7);
  EXPECT_TRUE(l.state->Returned());
  EXPECT_FALSE(l.lease.Read([](const uint8_t*, std::size_t) { ADD_FAILURE() << "read twice"; }));
}

TEST(PixelLease, ADroppedOrDestroyedLeaseGivesTheBufferBackUnread) {
  Lent dropped;
  dropped.lease.Drop();
  EXPECT_TRUE(dropped.state->Returned());
  auto state = std::make_shared<PixelLease::State>(nullptr, 0);
  { PixelLease gone(state); }
  EXPECT_TRUE(state->Returned());
  // Moving hands the lease on without giving it back.
  Lent moved;
  PixelLease other = std::move(moved.lease);
  EXPECT_FALSE(moved.state->Returned());
  EXPECT_TRUE(other);
}

TEST(PixelLease, ARevokedLeaseReadsNothing) {
  Lent l;
  EXPECT_TRUE(l.state->Revoke(0));
  EXPECT_FALSE(l.lease.Read([](const uint8_t*, std::size_t) { ADD_FAILURE() << "read after revoke"; }));
  EXPECT_TRUE(l.state->Returned());
}

TEST(PixelLease, RevokingWaitsForAReadUnderWayAndGivesUpOnOneThatNeverEnds) {
  Lent l;
  std::atomic<bool> inside{false}, finish{false}, finished{false};
  std::thread reader([&] {
    l.lease.Read([&](const uint8_t*, std::size_t) {
      inside = true;
      while (!finish) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Set as the callback's last act, so finding it true after Revoke returns shows that the
      // read had ended.
      finished = true;
    });
  });
  while (!inside) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  // Nothing has set finish yet, so the read cannot end within this wait and Revoke must report
  // false.
  EXPECT_FALSE(l.state->Revoke(5)) << "the read is still under way";
  // Ends the read from a third thread, because this one is about to block inside Revoke.
  std::thread release([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    finish = true;
  });
  EXPECT_TRUE(l.state->Revoke(5000));
  EXPECT_TRUE(finished) << "revoke returned before the read ended";
  release.join();
  reader.join();
}

}  // namespace
}  // namespace engine
