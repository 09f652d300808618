#pragma once
// One entry of the task list: the template to copy, and the file-like presentation of the
// task on the desktop (file name, creation date, size) with its leaderboard id.
//
// The template is a file under assets/templates/tasks/ named by `Template`; the task
// manager builds each once, under an inactive holder, and `Task` points at the held copy.
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace engine {
class FieldVisitor;
}

namespace Varnholt::Strideon::Resources::Tasks {
class Task;
}

namespace Varnholt::Strideon::Gameplay::Managers {

struct TaskMetadata {
  std::string FullFileName;
  // FullFileName is written by hand, not derived.
  bool OverrideFullName = false;
  std::string FileName;
  // Days added to the running creation date at this entry; also scales the size.
  float DaysToComplete = 1.0f;
  std::string CreationDate;
  std::string Size;
  std::string TaskCode;
  std::string TaskFullName;
  std::string TaskFullNameWithNumber;
  std::string GooglePlayLeaderboard;
  // File name (without ".json") of the template under assets/templates/tasks/.
  std::string Template;
  // The held template (set when the manager builds the list; never stored).
  engine::Ref<Resources::Tasks::Task> Task;

  void Visit(engine::FieldVisitor& v);
};

inline constexpr const char* kDefaultStartingDate = "05/16/2024 4:46 PM";

// The derived presentation fields of every entry: the running creation date from
// `startingDate` ("MM/dd/yyyy h:mm tt"), "task<i>_<FileName>" unless overridden, the size
// from the days, and "Task <i>: <name>". `codes` and `names` are the templates' code and
// display name by entry. Throws std::invalid_argument for a date that does not parse.
void DeriveTaskListFields(const std::string& startingDate, std::vector<TaskMetadata>& entries,
                          const std::vector<std::string>& codes, const std::vector<std::string>& names);

// Parts of the derivation, for the authoring and the tests.
// Minutes since 1970-01-01 00:00 from "MM/dd/yyyy h:mm tt", or std::invalid_argument.
double ParseTaskDate(const std::string& text);
std::string FormatTaskDate(double minutes);
// "{0:0.##} {1}" of the size of `days` days.
std::string TaskFileSize(float days);

}  // namespace Varnholt::Strideon::Gameplay::Managers
