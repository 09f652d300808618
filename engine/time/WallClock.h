#pragma once
// The wall clock as the player's time zone reads it, replaceable for tests and tools.
#include <cstdint>
#include <functional>

namespace engine {

class WallClock {
 public:
  // Seconds since 1970-01-01 00:00 as read on the local clock: the UTC time plus the
  // local zone's offset at that moment (so a calendar conversion of it gives the local
  // date and time of day).
  static int64_t LocalSeconds();
  // Replaces the system's clock with `source`; an empty function returns to the system's.
  static void SetSource(std::function<int64_t()> source);
};

}  // namespace engine
