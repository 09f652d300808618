#pragma once
// Holds a button and its plain label for the scene; no behaviour.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Varnholt::Strideon::UI {

class ButtonWrapper : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ButtonWrapper")
  engine::Ref<engine::ui::Button> Button;
  engine::Ref<engine::ui::Text> Label;
  void Visit(engine::FieldVisitor& v) override {
    v.Field("Button", Button);
    v.Field("Label", Label);
  }
};

}  // namespace Varnholt::Strideon::UI
