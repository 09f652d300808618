/*
 * Revokes an unread lease in one atomic step, so Read() and Revoke() cannot both win it; a read
 * under way is polled until the spins run out.
 */
#include "engine/render/PixelLease.h"

#include <chrono>
#include <thread>

namespace engine {

bool PixelLease::State::Revoke(int spins) {
  int expected = kLent;
  if (phase.compare_exchange_strong(expected, kRevoked, std::memory_order_acq_rel)) return true;
  for (int i = 0; i < spins && phase.load(std::memory_order_acquire) == kReading; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  return phase.load(std::memory_order_acquire) != kReading;
}

}  // namespace engine
