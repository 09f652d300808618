/*
 * Changes world gravity for one task by subscribing to the manager's activation event in Start and
 * unsubscribing when destroyed. The value is set at activation, so loading the task alone does not
 * change gravity.
 */
#include "game/tasks/TaskGravityModifier.h"

#include "engine/physics/Physics.h"
#include "engine/serial/FieldVisitor.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::TaskGravityModifier, "TaskGravityModifier");

namespace Varnholt::Strideon::Resources::Tasks {

using Gameplay::Managers::TaskManager;

void TaskGravityModifier::Visit(engine::FieldVisitor& v) {
  v.Field("Gravity", Gravity);
  v.Field("initialGravity", initialGravity);
}

void TaskGravityModifier::ApplyGravity() { engine::Physics::SetGravity(Gravity); }

void TaskGravityModifier::Start() {
  if (subscribed_) return;
  TaskManager::OnActivate.Add(this, &TaskGravityModifier::ApplyGravity);
  subscribed_ = true;
}

void TaskGravityModifier::OnDestroy() {
  if (!subscribed_) return;
  TaskManager::OnActivate.Remove(this, &TaskGravityModifier::ApplyGravity);
  subscribed_ = false;
  // Reached only if Start subscribed, so a modifier destroyed earlier leaves the world's gravity
  // alone.
  engine::Physics::SetGravity(initialGravity);
}

}  // namespace Varnholt::Strideon::Resources::Tasks
