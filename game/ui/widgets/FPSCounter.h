#pragma once
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Text.h"

namespace Varnholt::Strideon::Resources::Scripts {

// Shows "N FPS" for the single last frame at every clock update; a frame time of 0 keeps
// the text it had.
class FPSCounter : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("FPSCounter")
  engine::Ref<engine::ui::Text> Text;
  void Visit(engine::FieldVisitor& v) override { v.Field("Text", Text); }
  void OnEnable() override;
  void OnDisable() override;
  void ClockUpdate();
};

}  // namespace Varnholt::Strideon::Resources::Scripts
