/*
 * Turns one ordered table of courses into the text of the task templates and into the game scene's
 * task list. Both paths run the same course builders in a throwaway scene: one serialises the
 * built object, the other reads only the code and full name from the returned task and then
 * discards the object. The list path goes on to derive further fields, attach leaderboard names
 * and add the scene's own objects. An entry's place in the table is its index in the templates,
 * the codes and the names alike.
 */
#include "game/tasks/authoring/TaskAuthoring.h"

#include "game/persistence/Leaderboards.h"

#include <functional>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "game/core/SceneData.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/tasks/ScenePhysics.h"
#include "game/tasks/Task.h"
#include "game/tasks/TaskManager.h"
#include "game/tasks/authoring/EndlessAuthoring.h"
#include "game/tasks/authoring/CourseKit.h"
#include "game/tasks/authoring/TaskCourses.h"
#include "game/tasks/objects/TaskTransformReset.h"

namespace Varnholt::Strideon::Authoring {

using Resources::Tasks::Task;

namespace {

struct Entry {
  // Also names the template's root object and becomes the manager's Template, so those uses change
  // together here; the task's code is set separately, in its course.
  const char* file;      // template file name
  const char* fileName;  // desktop file name
  float days;
  std::function<Task*(engine::Scene*, engine::GameObject& root)> build;
};

// The list, in order: template file, desktop file name, days to complete, course.
std::vector<Entry> Entries() {
  return {
      {"T00_Background", "background.bin", 1.0f, Courses::Background},
      {"T01_FirstSteps", "first_steps.bin", 1.0f, Courses::FirstSteps},
      {"T02_StayInLane", "stay_in_lane.bin", 1.5f, Courses::StayInLane},
      {"T03_BumperRun", "bumper_run.bin", 1.5f, Courses::BumperRun},
      {"T04_ThreeFlags", "three_flags.bin", 2.0f, Courses::ThreeFlags},
      {"T05_FinishPad", "finish_pad.bin", 2.0f, Courses::FinishPad},
      {"T06_LowGravity", "low_gravity.bin", 2.5f, Courses::LowGravity},
      {"T07_UpTheRamp", "up_the_ramp.bin", 2.5f, Courses::UpTheRamp},
      {"T08_RoundThePit", "round_the_pit.bin", 3.0f, Courses::RoundThePit},
      {"T09_MovingParts", "moving_parts.bin", 3.0f, Courses::MovingParts},
      {"T10_SpiralRibbon", "spiral_ribbon.bin", 3.5f, Courses::SpiralRibbon},
  };
}

std::string TemplateText(const Entry& e) {
  engine::Scene* scratch = engine::SceneManager::CreateScene("TaskAuthoring");
  auto* root = engine::GameObject::Create(e.file, scratch);
  root->SetConstructing(true);
  e.build(scratch, *root);
  // The text has to be taken while the root still exists; it is an independent string, so it
  // outlives both the object and the scratch scene.
  std::string text = ReadableJson(engine::SceneFile::Write({root}));
  engine::DestroyImmediate(root);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> AuthorTaskTemplates() {
  std::vector<std::pair<std::string, std::string>> out;
  for (const Entry& e : Entries()) out.emplace_back(e.file, TemplateText(e));
  return out;
}

// `taskManager` must already carry a TaskManager, and its TasksData should start empty: entries
// are appended, while codes and names are matched to them by index from 0.
void AddTaskList(engine::Scene* scene, engine::GameObject& taskManager, engine::GameObject& sun,
                 SceneManagement::SceneData& data, std::vector<engine::GameObject*>& roots) {
  auto* manager = taskManager.GetComponent<Gameplay::Managers::TaskManager>();
  auto* parent = engine::GameObject::Create("TasksParent", scene);
  parent->SetConstructing(true);
  manager->TasksParent = &parent->GetTransform();
  manager->Sun = &sun.GetTransform();
  std::vector<std::string> codes, names;
  engine::Scene* scratch = engine::SceneManager::CreateScene("TaskListAuthoring");
  for (const Entry& e : Entries()) {
    Gameplay::Managers::TaskMetadata m;
    m.Template = e.file;
    m.FileName = e.fileName;
    m.DaysToComplete = e.days;
    manager->TasksData.push_back(m);
    auto* probe = engine::GameObject::Create("Probe", scratch);
    probe->SetConstructing(true);
    // The whole course is built just to learn the code and name, which keeps them defined in one
    // place, the course. Both are copied into strings before the probe is destroyed along with its
    // task.
    Task* t = e.build(scratch, *probe);
    codes.push_back(t->TaskCode);
    names.push_back(t->TaskFullName);
    engine::DestroyImmediate(probe);
  }
  engine::SceneManager::UnloadScene(scratch);
  // Waits for the loop to end because it takes the complete lists, which run in parallel: index 1
  // holds first_steps.bin, T01_FirstSteps and that task's full name.
  Gameplay::Managers::DeriveTaskListFields(manager->StartingDate, manager->TasksData, codes, names);
  // Each listed task's time-attack board, where assets/config/leaderboards.json declares one
  // (entry 0, the background, is never played in time attack).
  for (std::size_t i = 0; i < codes.size(); ++i)
    if (IO::Leaderboards::Find("board_" + codes[i])) manager->TasksData[i].GooglePlayLeaderboard = "board_" + codes[i];
  // Time attack's endless levels, past the last task.
  manager->EndlessTask.Template = kEndlessTemplate;

  auto* physics = engine::GameObject::Create("ScenePhysics", scene);
  physics->SetConstructing(true);
  auto* gravity = physics->AddComponent<Physics::ScenePhysics>();
  gravity->Gravity = {0, kTaskGravity, 0};
  data.OnStart.push_back(engine::Ref<engine::Component>(gravity));
  // A crate by the start that every load puts back where it stood, at rest.
  auto* crate = engine::GameObject::Create("Crate", scene);
  crate->SetConstructing(true);
  // Half the 0.7 m edge is 0.35, so the crate's underside rests at y = 0. The drawn box and the
  // collider below repeat the 0.7, so a new size means changing all three.
  crate->GetTransform().SetPosition({-2.5f, 0.35f, -1.5f});
  Course::Block(scene, *crate, "Box", {0, 0, 0}, {0.7f, 0.7f, 0.7f}, Course::kScenery, 0, false);
  crate->AddComponent<engine::BoxCollider>()->SetSize({0.7f, 0.7f, 0.7f});
  crate->AddComponent<engine::Rigidbody>()->SetMass(8);
  crate->AddComponent<Resources::Tasks::TaskTransformReset>();
  for (auto* go : {parent, physics, crate}) {
    go->SetActive(false);
    data.ActiveRootObjects.push_back(go);
    roots.push_back(go);
  }
}

}  // namespace Varnholt::Strideon::Authoring
