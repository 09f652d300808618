#pragma once
// The save-slot row's stats line: "{n} tasks completed; {play time} played", the play time
// under an hour as "{m} minutes, {s} seconds", else "{h} hours, {m} minutes" (all whole
// hours, days included), from the seconds rounded to whole milliseconds (a half goes up).
// Words stay plural for 1. A play time that is not finite or is negative counts as 0;
// however large a finite one is, it formats without overflow.
#include <string>

namespace Varnholt::Strideon::UI {

std::string PlayTimeText(float seconds);
std::string SlotStatsText(int completedTasks, float playSeconds);

}  // namespace Varnholt::Strideon::UI
