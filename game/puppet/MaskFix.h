#pragma once
// Rebuilds an interface mask against new render textures: whenever the fluid effect made
// its textures anew, the mask is switched off and on again. Without a mask it does nothing.
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Resources::Scripts {

class MaskFix : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("MaskFix")

  engine::Ref<engine::Component> Mask;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  void RefreshMask();
};

}  // namespace Varnholt::Strideon::Resources::Scripts
