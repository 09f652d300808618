/*
 * Loads and saves one mass value, and writes it to the object's rigid body at start; without a
 * rigid body nothing happens.
 */
#include "game/puppet/PartMass.h"

#include "engine/physics/Rigidbody.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Physics::PartMass, "PartMass");

namespace Varnholt::Strideon::Physics {

void PartMass::Visit(engine::FieldVisitor& v) { v.Field("Mass", Mass); }

void PartMass::Start() {
  if (auto* rb = GetGameObject().GetComponent<engine::Rigidbody>()) rb->SetMass(Mass);
}

}  // namespace Varnholt::Strideon::Physics
