/*
 * Copies the serialised Gravity into the physics engine's global setting when OnStart is called,
 * replacing whatever value was set before.
 */
#include "game/tasks/ScenePhysics.h"

#include "engine/physics/Physics.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Physics::ScenePhysics, "ScenePhysics");

namespace Varnholt::Strideon::Physics {

void ScenePhysics::Visit(engine::FieldVisitor& v) { v.Field("Gravity", Gravity); }

void ScenePhysics::OnStart() { engine::Physics::SetGravity(Gravity); }

}  // namespace Varnholt::Strideon::Physics
