/*
 * Formats play times for the save-slot row, taking hours, minutes and seconds from one rounded
 * millisecond count so that they agree.
 */
#include "game/ui/menu/PlayTimeText.h"

#include <cmath>
#include <cstdio>

namespace Varnholt::Strideon::UI {

std::string PlayTimeText(float seconds) {
  double s = static_cast<double>(seconds);
  if (!std::isfinite(s) || s < 0) s = 0;
  // Rounding comes before the split: 59.9996 s becomes 60000 ms and shows as "1 minutes, 0
  // seconds", not 59 seconds.
  const double millis = std::floor(s * 1000.0 + 0.5);
  const double hours = std::floor(millis / 3600000.0);
  const long long withinHour = static_cast<long long>(std::fmod(millis, 3600000.0));
  const long long minutes = withinHour / 60000;
  char buf[400];
  if (hours < 1) {
    std::snprintf(buf, sizeof buf, "%lld minutes, %lld seconds", minutes, (withinHour / 1000) % 60);
  } else {
    std::snprintf(buf, sizeof buf, "%.0f hours, %lld minutes", hours, minutes);
  }
  return buf;
}

std::string SlotStatsText(int completedTasks, float playSeconds) {
  return std::to_string(completedTasks) + " tasks completed; " + PlayTimeText(playSeconds) + " played";
}

}  // namespace Varnholt::Strideon::UI
