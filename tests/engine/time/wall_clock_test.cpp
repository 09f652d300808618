/*
 * Checks that the wall clock gives local time as seconds with the zone's offset added, and that an
 * injected source takes its place until it is cleared.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "engine/time/WallClock.h"

namespace {

// Sets TZ for one test and puts the old value back.
class ZoneGuard {
 public:
  explicit ZoneGuard(const char* zone) {
    if (const char* old = std::getenv("TZ")) old_ = old;
    setenv("TZ", zone, 1);
    tzset();
  }
  ~ZoneGuard() {
    if (old_)
      setenv("TZ", old_->c_str(), 1);
    else
      unsetenv("TZ");
    tzset();
  }

 private:
  // Empty when TZ was not set at all, which the destructor restores by unsetting it.
  std::optional<std::string> old_;
};

}  // namespace

TEST(WallClock, ReadsTheLocalZonesOffset) {
  struct Case {
    const char* zone;
    int64_t offset;
  };
  // POSIX zone strings count westward, so EST5 is -18000 seconds and IST-5:30 is +19800.
  for (const Case& c : {Case{"UTC0", 0}, Case{"EST5", -5 * 3600}, Case{"IST-5:30", 5 * 3600 + 1800}}) {
    ZoneGuard zone(c.zone);
    // Two readings around the call allow for a second passing in between.
    const int64_t before = static_cast<int64_t>(std::time(nullptr));
    const int64_t local = engine::WallClock::LocalSeconds();
    const int64_t after = static_cast<int64_t>(std::time(nullptr));
    EXPECT_GE(local, before + c.offset) << c.zone;
    EXPECT_LE(local, after + c.offset) << c.zone;
  }
}

TEST(WallClock, AnInjectedSourceReplacesTheSystemClockUntilCleared) {
  engine::WallClock::SetSource([] { return int64_t{1234567}; });
  EXPECT_EQ(engine::WallClock::LocalSeconds(), 1234567);
  engine::WallClock::SetSource({});
  EXPECT_GT(engine::WallClock::LocalSeconds(), int64_t{1600000000});
}
