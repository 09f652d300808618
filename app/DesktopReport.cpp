/*
 * Builds the run report's piece on the current task and best times, with a leading comma so that
 * it can follow other JSON fields.
 */
#include "app/DesktopReport.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"

namespace strideon::app {

using Varnholt::Strideon::Gameplay::Managers::TaskManager;

std::string DesktopReportFields() {
  TaskManager* tm = TaskManager::Instance();
  if (!tm) return {};
  nlohmann::ordered_json best = nlohmann::ordered_json::object();
  for (const std::string& code : tm->TaskCodes()) {
    const float t = TaskManager::GetBestTimeForTask(code);
    // A non-finite time leaves its task out, since JSON has no number for it.
    if (std::isfinite(t)) best[code] = t;
  }
  return ", \"taskCode\": " + nlohmann::json(TaskManager::CurrentTaskCode).dump() + ", \"bestTimes\": " + best.dump();
}

}  // namespace strideon::app
