/*
 * Remembers the object's local pose in Start and writes it back whenever the task manager raises
 * its reset while the component is enabled.
 */
#include "game/tasks/objects/TaskTransformReset.h"

#include "engine/physics/Rigidbody.h"
#include "engine/scene/Transform.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::TaskTransformReset, "TaskTransformReset");

namespace Varnholt::Strideon::Resources::Tasks {

using Gameplay::Managers::TaskManager;

void TaskTransformReset::Start() {
  initialLocalPosition_ = GetTransform().LocalPosition();
  initialLocalRotation_ = GetTransform().LocalRotation();
  // Tells a real pose from the members' defaults, which would send the prop to its parent's
  // origin.
  captured_ = true;
}

void TaskTransformReset::OnEnable() { TaskManager::OnReset.Add(this, &TaskTransformReset::Reset); }
void TaskTransformReset::OnDisable() { TaskManager::OnReset.Remove(this, &TaskTransformReset::Reset); }

void TaskTransformReset::Reset() {
  if (!captured_) return;
  engine::Transform& t = GetTransform();
  // The transform is restored first because the body needs a world pose, which t yields from the
  // local one.
  t.SetLocalPosition(initialLocalPosition_);
  t.SetLocalRotation(initialLocalRotation_);
  if (auto* body = GetComponent<engine::Rigidbody>()) {
    // The body takes the restored pose at once, not after the next step.
    body->SetPosition(t.Position());
    body->SetRotation(t.Rotation());
    // Without this the prop would leave its start with the speed it had before the reset.
    body->SetVelocity(engine::Vec3(0.0f));
    body->SetAngularVelocity(engine::Vec3(0.0f));
  }
}

}  // namespace Varnholt::Strideon::Resources::Tasks
