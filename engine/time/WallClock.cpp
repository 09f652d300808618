#include "engine/time/WallClock.h"

#include <ctime>
#include <mutex>

namespace engine {
namespace {

std::mutex& Lock() {
  static std::mutex m;
  return m;
}

std::function<int64_t()>& Source() {
  static std::function<int64_t()> source;
  return source;
}

int64_t SystemLocalSeconds() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  if (!localtime_r(&now, &local)) return static_cast<int64_t>(now);
  // timegm reads the broken-down local time as if it were UTC: the local reading in seconds.
  return static_cast<int64_t>(timegm(&local));
}

}  // namespace

int64_t WallClock::LocalSeconds() {
  std::function<int64_t()> source;
  {
    std::lock_guard lock(Lock());
    source = Source();
  }
  return source ? source() : SystemLocalSeconds();
}

void WallClock::SetSource(std::function<int64_t()> source) {
  std::lock_guard lock(Lock());
  Source() = std::move(source);
}

}  // namespace engine
