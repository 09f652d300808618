/*
 * Stores the health value and passes each assignment on to listeners.
 */
#include "game/puppet/CharacterHealth.h"

#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::CharacterHealth, "CharacterHealth");

namespace Varnholt::Strideon::Resources::Scripts {

void CharacterHealth::SetHealth(float value) {
  // Stored before the event, so a handler that calls Health() reads the new value.
  _health = value;
  if (!OnHealthChanged.Empty()) OnHealthChanged.Raise(value);
}

void CharacterHealth::Visit(engine::FieldVisitor& v) { v.Field("Health", _health); }

}  // namespace Varnholt::Strideon::Resources::Scripts
