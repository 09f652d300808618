#pragma once
// A puppet's health: a plain value (100 at creation) and the event raised with the new
// value on every assignment, changed or not. No clamping.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Resources::Scripts {

class CharacterHealth : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("CharacterHealth")

  engine::Event<float> OnHealthChanged;

  float Health() const { return _health; }
  void SetHealth(float value);
  operator float() const { return _health; }

  void Visit(engine::FieldVisitor& v) override;

 private:
  float _health = 100.0f;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
