#pragma once
// Gives the rigid body on its object its own mass once the puppet has started, after the
// body-part set has given every part the set's one mass: the menu rig's lighter head.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Physics {

class PartMass : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("PartMass")
  float Mass = 1.0f;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace Varnholt::Strideon::Physics
