/*
 * Turns the task list's day counts into the dates, sizes and labels shown for each entry.
 * DeriveTaskListFields parses the starting date once, carries a running total in minutes since
 * 1970 through the list, and formats it back to text at each entry. An entry's date therefore
 * depends on the days of all entries before it, so reordering the list changes dates as well as
 * numbers. Parsing and formatting share one pair of calendar conversions, which work on whole days
 * and know no time zone.
 */
#include "game/tasks/TaskMetadata.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>

#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::Gameplay::Managers {

// The Task reference is not visited; only the Template name is. Derived fields are visited too,
// but DeriveTaskListFields overwrites them, except a FullFileName marked as overridden.
void TaskMetadata::Visit(engine::FieldVisitor& v) {
  v.Field("FullFileName", FullFileName);
  v.Field("OverrideFullName", OverrideFullName);
  v.Field("FileName", FileName);
  v.Field("DaysToComplete", DaysToComplete);
  v.Field("CreationDate", CreationDate);
  v.Field("Size", Size);
  v.Field("TaskCode", TaskCode);
  v.Field("TaskFullName", TaskFullName);
  v.Field("TaskFullNameWithNumber", TaskFullNameWithNumber);
  v.Field("GooglePlayLeaderboard", GooglePlayLeaderboard);
  v.Field("Template", Template);
}

namespace {
constexpr int64_t kMsPerMinute = 60'000;
constexpr int64_t kMsPerDay = 86'400'000;

// Days from 1970-01-01 of a proleptic Gregorian date, and back.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  // Years are counted from March, so a leap day falls at the end: January 1970 belongs to year
  // 1969.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Days before the month, with March as 0: April gives 155 / 5 = 31, May 308 / 5 = 61.
  const int64_t doy = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 719468;
  // Division truncates toward zero, so the offset makes it round down: day -1 lands in era -1, not
  // 0.
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The last term is 1 only on an era's final day, holding the year at 399 instead of 400.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

bool DaysInMonthOk(int y, int m, int d) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  // The month is checked first because it indexes the table below.
  if (m < 1 || m > 12 || d < 1) return false;
  bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
  return d <= kDays[m - 1] + (m == 2 && leap ? 1 : 0);
}
}  // namespace

double ParseTaskDate(const std::string& text) {
  int mo = 0, d = 0, y = 0, h = 0, mi = 0;
  char ampm[3] = {0, 0, 0};
  // Stays 0 unless the whole pattern matches; comparing it with the length rejects trailing text.
  int consumed = 0;
  // MM/dd/yyyy h:mm tt: two-digit month and day, four-digit year, one- or two-digit hour.
  if (text.size() < 18 || text[2] != '/' || text[5] != '/' ||
      std::sscanf(text.c_str(), "%2d/%2d/%4d %2d:%2d %2c%n", &mo, &d, &y, &h, &mi, ampm, &consumed) != 6 ||
      consumed != static_cast<int>(text.size()) || text[10] != ' ' || (text[12] != ':' && text[13] != ':') ||
      h < 1 || h > 12 || mi < 0 || mi > 59 || y < 1 || !DaysInMonthOk(y, mo, d))
    throw std::invalid_argument("not a date of the form MM/dd/yyyy h:mm tt: '" + text + "'");
  std::string tt(ampm, 2);
  if (tt != "AM" && tt != "PM") throw std::invalid_argument("not a date of the form MM/dd/yyyy h:mm tt: '" + text + "'");
  // 12 AM becomes 0 and 12 PM stays 12; 4 PM becomes 16.
  int hour24 = (h % 12) + (tt == "PM" ? 12 : 0);
  return static_cast<double>(DaysFromCivil(y, mo, d) * 1440 + hour24 * 60 + mi);
}

std::string FormatTaskDate(double minutes) {
  int64_t ms = static_cast<int64_t>(std::llround(minutes * kMsPerMinute));
  int64_t days = ms / kMsPerDay;
  int64_t inDay = ms % kMsPerDay;
  // Before 1970 the remainder is negative: minute -1 becomes day -1 at 11:59 PM.
  if (inDay < 0) {
    inDay += kMsPerDay;
    --days;
  }
  int y, m, d;
  CivilFromDays(days, y, m, d);
  int hour = static_cast<int>(inDay / 3'600'000);
  int minute = static_cast<int>((inDay / kMsPerMinute) % 60);
  int h12 = hour % 12 == 0 ? 12 : hour % 12;
  char buf[40];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %d:%02d %s", m, d, y, h12, minute, hour < 12 ? "AM" : "PM");
  return buf;
}

std::string TaskFileSize(float days) {
  static const char* kUnits[] = {"B", "KB", "MB", "GB", "TB"};
  // One day gives 450548544 bytes, which two divisions by 1024 turn into "429.68 MB".
  const float bytes = days * 450548544.0f;
  double value = bytes;
  int unit = 0;
  if (value >= 1024.0)
    while (unit < 4) {
      value /= 1024.0;
      ++unit;
      if (value < 1024.0) break;
    }
  // Two decimals at most, halves away from zero, trailing zeros dropped.
  double rounded = std::round(value * 100.0) / 100.0;
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.2f", rounded);
  std::string s = buf;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  return s + " " + kUnits[unit];
}

void DeriveTaskListFields(const std::string& startingDate, std::vector<TaskMetadata>& entries,
                          const std::vector<std::string>& codes, const std::vector<std::string>& names) {
  // A bad date throws here, before any entry is changed.
  double running = ParseTaskDate(startingDate);
  for (std::size_t i = 0; i < entries.size(); ++i) {
    TaskMetadata& e = entries[i];
    // AddDays keeps whole milliseconds.
    running += static_cast<double>(std::llround(static_cast<double>(e.DaysToComplete) * kMsPerDay)) / kMsPerMinute;
    e.CreationDate = FormatTaskDate(running);
    if (!e.OverrideFullName) e.FullFileName = "task" + std::to_string(i) + "_" + e.FileName;
    e.Size = TaskFileSize(e.DaysToComplete);
    e.TaskCode = i < codes.size() ? codes[i] : std::string();
    e.TaskFullName = i < names.size() ? names[i] : std::string();
    e.TaskFullNameWithNumber = "Task " + std::to_string(i) + ": " + e.TaskFullName;
  }
}

}  // namespace Varnholt::Strideon::Gameplay::Managers
