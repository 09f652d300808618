/*
 * Sets the world's gravity from the agent's centre of mass in each pre-physics step while enabled,
 * and puts a fixed vector back when disabled.
 */
#include "game/tasks/objects/TaskSpiralGravity.h"

#include <cmath>

#include "engine/physics/Physics.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Tasks::TaskSpiralGravity, "TaskSpiralGravity");

namespace Varnholt::Strideon::Resources::Tasks {

using Gameplay::Managers::TaskManager;

void TaskSpiralGravity::Visit(engine::FieldVisitor& v) {
  v.Field("GravityStrength", GravityStrength);
  v.Field("GravityRotationLength", GravityRotationLength);
  v.Field("initialGravity", initialGravity);
}

void TaskSpiralGravity::OnEnable() { Systems::Clock::OnPrePhysics.Add(this, &TaskSpiralGravity::RotateGravity); }

void TaskSpiralGravity::OnDisable() {
  Systems::Clock::OnPrePhysics.Remove(this, &TaskSpiralGravity::RotateGravity);
  // Gravity is global and would otherwise keep its last turned value after this component stops.
  engine::Physics::SetGravity(initialGravity);
}

engine::Vec3 TaskSpiralGravity::GravityAt(float z) const {
  // The length divides, so it must not be zero. With the defaults, z = 0 gives (0, -15, 0), z =
  // 8.25 gives (-15, 0, 0) and z = 16.5 gives (0, 15, 0).
  const float a = z * 3.1415927f / GravityRotationLength;
  return {GravityStrength * std::sin(a), GravityStrength * std::cos(a), 0.0f};
}

void TaskSpiralGravity::RotateGravity(float) {
  TaskManager* manager = TaskManager::Instance();
  Gameplay::Character* agent = manager ? manager->Agent.Get() : nullptr;
  Physics::PuppetBodyParts* parts = agent ? agent->BodyParts.Get() : nullptr;
  // Without an agent the gravity set last stays in force.
  if (!parts) return;
  engine::Physics::SetGravity(GravityAt(parts->CenterOfMass.z));
}

}  // namespace Varnholt::Strideon::Resources::Tasks
