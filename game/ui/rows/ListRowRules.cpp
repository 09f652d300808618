/*
 * Works out which levels a list shows, when a desktop file counts as locked, and how titles and
 * times read. Sums on level numbers are widened to long long or double first, so extreme int
 * values don't overflow. The time texts share MillisWithinHour, which drops whole hours.
 */
#include "game/ui/rows/ListRowRules.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace Varnholt::Strideon::UI::Rows {
namespace {

constexpr double kMillisPerHour = 3600000.0;

// Milliseconds within the hour of a finite, non-negative count of milliseconds. fmod is
// exact for doubles, so no value is too large.
long long MillisWithinHour(double millis) { return static_cast<long long>(std::fmod(millis, kMillisPerHour)); }

}  // namespace

IndexRange ListModeLevels(int taskCount, int unlockedTasks) {
  const long long end = std::min<long long>(taskCount, static_cast<long long>(unlockedTasks) + 1);
  // The end never falls below 1, so an empty list is {1, 1}. With 10 tasks and 4 unlocked the
  // range is {1, 5}, listing 1 to 4.
  return {1, static_cast<int>(std::max<long long>(end, 1))};
}

IndexRange EndlessLevels(int currentLevel, int availableLevels) {
  const long long first = std::max<long long>(0, static_cast<long long>(currentLevel) - 50);
  const long long end = std::min<long long>(static_cast<long long>(currentLevel) + 50, availableLevels);
  // An end below the start is raised to it: level 200 with 100 available gives {150, 150}, which
  // is empty. Level 30 with 60 available gives {0, 60}.
  return {static_cast<int>(first), static_cast<int>(std::max(end, first))};
}

std::string EvaluationCode(int level) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "Eval_%04d", level);
  return buf;
}

std::string EvaluationTitle(int level) { return "Evaluation: Level #" + std::to_string(level); }

std::string TaskTitle(int index, const std::string& fullName) {
  return "Task " + std::to_string(index) + ": " + fullName;
}

bool DesktopRowLocked(int completedUpTo, int index) {
  // With 2 completed, index 5 is still open and index 6 is locked.
  return static_cast<long long>(completedUpTo) + 3 < index;
}

float DesktopDownloadFill(int completedUpTo, int index) {
  // Guards the division. A locked row's fill stays below 1: 2 completed at index 6 gives 4 / 6,
  // about 0.67.
  if (index == 0) return 0.0f;
  return static_cast<float>((static_cast<double>(completedUpTo) + 2.0) / index);
}

std::string FormatMinutesSecondsMillis(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0) seconds = 0;
  // For 3725.5 s, 125500 ms remain within the hour, giving "2:05.500".
  const long long within = MillisWithinHour(std::round(seconds * 1000.0));  // halves away from zero
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld.%03lld", within / 60000, (within / 1000) % 60, within % 1000);
  return buf;
}

std::string PersonalBestText(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "";
  return "Personal Best: " + FormatMinutesSecondsMillis(seconds);
}

std::string TrackLengthText(float seconds) {
  if (!std::isfinite(seconds) || seconds < 0) return "0:00";
  // Rounded to milliseconds before the seconds are cut: 59.9996 s shows "1:00", while 59.9 s shows
  // "0:59".
  const long long within = MillisWithinHour(std::round(static_cast<double>(seconds) * 1000.0));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%lld:%02lld", within / 60000, (within / 1000) % 60);
  return buf;
}

}  // namespace Varnholt::Strideon::UI::Rows
