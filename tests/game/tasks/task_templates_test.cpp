/*
 * Loads task lists through the real scene loader, from template files written to a temporary
 * assets folder. Template writes one such file, and Load builds a scene document that names them
 * and returns the error text, so a test can check success and failure in the same way. Files have
 * to be written before Load is called, because the loader reads them while it builds the scene.
 */
#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "game/tasks/SingleAxisMovementTask.h"
#include "tests/game/tasks/TaskFlowFixture.h"

namespace tasks_test {
namespace {

// A scene with a task manager whose list names template files of a temporary assets folder.
class TaskTemplates : public TaskFlowFixture {
 protected:
  void SetUp() override {
    TaskFlowFixture::SetUp();
    root = TempDir() / "assets";
    std::filesystem::create_directories(root / "scenes");
    std::filesystem::create_directories(root / "templates" / "tasks");
    // The assets root is global to the process, which is why TearDown sets it back.
    engine::Assets::SetRoot(root.string());
  }
  void TearDown() override {
    engine::Assets::SetRoot("");
    TaskFlowFixture::TearDown();
  }
  void Template(const std::string& name, const std::string& code, const std::string& kind = "Task",
                const std::string& fields = "") {
    // The temporary stream closes at the end of this statement, so the file is complete before a
    // loader opens it. The fields text is pasted in right after the task code and has to start
    // with a comma, as in a comma followed by "Axis": 3. Nothing is escaped, so name and code must
    // not contain quotes.
    std::ofstream(root / "templates" / "tasks" / (name + ".json"))
        << R"({"objects": [{"id": 1, "name": ")" << name << R"(", "components": [{"type": ")" << kind
        << R"(", "id": 2, "fields": {"TaskCode": ")" << code << "\"" << fields << "}}]}]}";
  }
  // Builds a scene whose list holds the named templates; the error text, or "" when it loads.
  std::string Load(const std::vector<std::string>& templates) {
    nlohmann::json list = nlohmann::json::array();
    // Each list entry is an object with the single key Template, which names a file without folder
    // or extension.
    for (const auto& t : templates) list.push_back({{"Template", t}});
    // In nested braces nlohmann::json reads a list of pairs that start with a string as an object
    // and anything else as an array; the extra pair of braces makes "objects" and "components"
    // arrays of one element.
    nlohmann::json doc = {
        {"objects",
         {{{"id", 1},
           {"name", "TaskManager"},
           {"components", {{{"type", "TaskManager"}, {"id", 2}, {"fields", {{"TasksData", list}}}}}}}}}};
    try {
      engine::SceneFile::Build(doc, "List.json", engine::SceneManager::ActiveScene());
      return "";
    } catch (const std::exception& e) {
      // The message becomes the result, so tests can search it; an exception of another kind would
      // still fail the test.
      return e.what();
    }
  }
  std::filesystem::path root;
};

TEST_F(TaskTemplates, AGoodListHoldsEachTemplateOnceInactive) {
  Template("A", "T00_Background");
  Template("B", "T01_First", "SingleAxisMovementTask", R"(, "Axis": 2, "TargetCoordinate": 15)");
  ASSERT_EQ(Load({"A", "B"}), "");
  auto managers = engine::FindObjectsOfType<TaskManager>(true);
  TaskManager* loaded = nullptr;
  // The fixture already has a manager in the scene, so the one built from the document is found by
  // leaving that one out.
  for (auto* m : managers)
    if (m != manager) loaded = m;
  ASSERT_NE(loaded, nullptr);
  ASSERT_EQ(loaded->TasksData.size(), 2u);
  Task* held = loaded->TasksData[1].Task.Get();
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(held->TaskCode, "T01_First");
  // A held template must stay inactive, or it would run in the scene next to the tasks loaded from
  // the list.
  EXPECT_FALSE(held->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(loaded->GetTaskIDFromCode("T01_First"), 1);
}

// Each row reuses the files written here and names the text its message has to contain. Entries
// count from 0, and a duplicate is reported at the later one: in A, Dup that is entry 1. Axis 2 is
// accepted in the test above, so 3 is the first value out of range.
TEST_F(TaskTemplates, ABadEntryFailsTheSceneWithOneMessageNamingFileAndEntry) {
  Template("A", "T00_Background");
  Template("Dup", "T00_Background");
  Template("Bad", "has space");
  Template("Empty", "");
  Template("NoWaypoints", "T05", "WaypointTask", R"(, "Waypoints": [])");
  Template("BadAxis", "T06", "SingleAxisMovementTask", R"(, "Axis": 3)");
  // Written directly, because Template would produce valid JSON.
  std::ofstream(root / "templates" / "tasks" / "Broken.json") << "{ not json";
  struct Case {
    const char* what;
    std::vector<std::string> list;
    std::vector<std::string> fragments;
  } cases[] = {
      {"a missing template", {"A", "Missing"}, {"List.json", "TasksData entry 1", "Missing.json"}},
      {"a template that does not parse", {"Broken"}, {"List.json", "TasksData entry 0", "Broken.json"}},
      {"a duplicate code", {"A", "Dup"}, {"TasksData entry 1", "Dup.json", "duplicate task code 'T00_Background'"}},
      {"an invalid code", {"Bad"}, {"TasksData entry 0", "invalid task code 'has space'"}},
      {"an empty code", {"A", "Empty"}, {"TasksData entry 1", "invalid task code ''"}},
      {"a waypoint task without waypoints", {"NoWaypoints"}, {"NoWaypoints.json", "at least one waypoint"}},
      {"an axis outside X, Y, Z", {"BadAxis"}, {"BadAxis.json", "Axis 3"}},
      {"a path for a name", {"../A"}, {"TasksData entry 0", "plain file name"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A build that fails halfway must remove the objects it already made, so the count is taken
    // before and compared after.
    const size_t before = engine::SceneManager::AllObjects().size();
    const std::string error = Load(c.list);
    for (const auto& f : c.fragments) EXPECT_NE(error.find(f), std::string::npos) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << "one line: " << error;
    EXPECT_EQ(engine::SceneManager::AllObjects().size(), before) << "nothing is left behind";
  }
}

}  // namespace
}  // namespace tasks_test
