#pragma once
// The task list of the game scene: the task templates (one file each under
// assets/templates/tasks/) and what the scene holds of them (the manager's list with its
// derived fields, the task parent, the scene's gravity).
#include <string>
#include <utility>
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Varnholt::Strideon::SceneManagement {
class SceneData;
}

namespace Varnholt::Strideon::Authoring {

// Gravity of the game scene and of every task after a task with its own: the one the
// puppet's walk is tuned to (at -15 m/s^2 it falls within its first steps).
inline constexpr float kTaskGravity = -9.81f;

// Template file name -> its text, in list order.
std::vector<std::pair<std::string, std::string>> AuthorTaskTemplates();

// Fills the manager on `taskManager` with the list, adds the task parent and the scene's
// gravity (listed in `data`'s start-up list) as inactive roots appended to `roots`.
void AddTaskList(engine::Scene* scene, engine::GameObject& taskManager, engine::GameObject& sun,
                 SceneManagement::SceneData& data, std::vector<engine::GameObject*>& roots);

}  // namespace Varnholt::Strideon::Authoring
