#pragma once
// The report's fields of a run on the desktop (the Game scene entered through a save
// slot): "taskCode", the loaded task's code at the end, and "bestTimes", the slot's best
// time of every task of the list that has one, code to seconds.
#include <string>

namespace strideon::app {

// ", \"taskCode\": ..., \"bestTimes\": {...}", or empty without a task manager.
std::string DesktopReportFields();

}  // namespace strideon::app
