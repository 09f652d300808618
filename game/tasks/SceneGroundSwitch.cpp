/*
 * Switches the floor's colliders and mesh renderers according to the game mode each time the task
 * manager announces a load. The handler is subscribed while the component is enabled and reads
 * EndlessMode, not the task, so an announcement with a null task is handled too.
 */
#include "game/tasks/SceneGroundSwitch.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/modes/TimeAttackManager.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::SceneGroundSwitch, "SceneGroundSwitch");

namespace Varnholt::Strideon::Resources::Tasks {

using Gameplay::Managers::TaskManager;
using Gameplay::Managers::TimeAttackManager;

void SceneGroundSwitch::OnEnable() { TaskManager::OnTaskLoaded.Add(this, &SceneGroundSwitch::TaskLoaded); }

void SceneGroundSwitch::OnDisable() {
  TaskManager::OnTaskLoaded.Remove(this, &SceneGroundSwitch::TaskLoaded);
  // No announcement arrives after this, so the floor is put back rather than left switched off.
  Stand(true);
}

void SceneGroundSwitch::TaskLoaded(Task*) { Stand(!TimeAttackManager::EndlessMode); }

void SceneGroundSwitch::Stand(bool on) {
  standing_ = on;
  for (auto* c : GetGameObject().GetComponents<engine::Collider>()) c->SetEnabled(on);
  for (auto* r : GetGameObject().GetComponents<engine::MeshRenderer>()) r->SetEnabled(on);
}

}  // namespace Varnholt::Strideon::Resources::Tasks
