#pragma once
// Swings its object once per frame as a function of the task time t:
// angles = AxisAmplitude sin(t Frequency + PhaseOffset pi) + AxisOffset (degrees), world
// Euler angles (Space World) or relative to the parent (Self). It keeps no state, so every
// load starts from the same pose and the swing stands still whenever the task time does.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/tasks/objects/Space.h"

namespace Varnholt::Strideon::Resources::Props {

class AutoSwing : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("AutoSwing")
  engine::Vec3 AxisAmplitude{0.0f};
  engine::Vec3 AxisOffset{0.0f};
  float Frequency = 1.0f;
  float PhaseOffset = 0.0f;
  Snippets::Space Space = Snippets::Space::World;

  // The angles at task time `t`.
  engine::Vec3 AnglesAt(float t) const;
  void ClockUpdate();

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Varnholt::Strideon::Resources::Props
