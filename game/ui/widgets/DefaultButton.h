#pragma once
// A screen's default button: while this object is shown, Enter or the pad's south button
// presses Target. It takes the UI selection when switched on, so with the canvas's
// navigation on the selected button's submit is that press (and this adds none). While the
// gamepad pointer has navigation off, this presses it instead, except for a south press
// with the pointer resting on another button, which that pointer's click presses.
// Main thread only.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine::ui {
class Button;
}

namespace Varnholt::Strideon::Snippets {

class DefaultButton : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("DefaultButton")

  engine::Ref<engine::ui::Button> Target;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void Update() override;
};

}  // namespace Varnholt::Strideon::Snippets
