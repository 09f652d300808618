#pragma once
// How the owners of the game screens' lists fill their rows: which level numbers the
// time-attack level list shows, the evaluation levels' codes and titles, when a task file
// on the desktop is still "downloading" and how far its bar is, and the texts of the
// personal-best line and of a track's length. Pure functions; the owners (time attack,
// the desktop, the music player) call them when they rebuild a list.
#include <string>

namespace Varnholt::Strideon::UI::Rows {

// The numbers first, first + 1, ..., end - 1 (empty when end <= first).
struct IndexRange {
  int first = 0;
  int end = 0;
  int Count() const { return end > first ? end - first : 0; }
  bool operator==(const IndexRange&) const = default;
};

// The level list in list mode: task indexes from 1 while below the smaller of the list's
// length and the unlocked count plus 1 (index 0 is never listed).
IndexRange ListModeLevels(int taskCount, int unlockedTasks);
// The level list in endless mode: level numbers from max(0, current - 50) while below the
// smaller of current + 50 and the levels available.
IndexRange EndlessLevels(int currentLevel, int availableLevels);

// "Eval_" and the level number with at least four digits ("Eval_0000", "Eval_12345").
std::string EvaluationCode(int level);
// "Evaluation: Level #n".
std::string EvaluationTitle(int level);
// "Task n: " and the task's full name.
std::string TaskTitle(int index, const std::string& fullName);

// A desktop file row, with c the completed tasks among indexes 1..a (a included):
// locked while c + 3 < a, its download bar then filled to (c + 2) / a.
bool DesktopRowLocked(int completedUpTo, int index);
float DesktopDownloadFill(int completedUpTo, int index);

// The personal-best line: "" when no best time is stored (infinity, and also a stored
// value that is not finite or is negative), else "Personal Best: m:ss.fff" with the
// seconds rounded to whole milliseconds (halves away from zero) and whole hours dropped.
std::string PersonalBestText(float seconds);
// "m:ss.fff" of the seconds within the hour, rounded to milliseconds (halves away from
// zero). Any finite value formats, however large; a negative or non-finite one gives
// "0:00.000".
std::string FormatMinutesSecondsMillis(double seconds);
// A track's length: the seconds rounded to whole milliseconds, shown as "m:ss" within
// the hour, the milliseconds dropped. Not finite or negative: "0:00".
std::string TrackLengthText(float seconds);

}  // namespace Varnholt::Strideon::UI::Rows
