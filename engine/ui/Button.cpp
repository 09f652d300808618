/*
 * Pointer clicks, submits and the registered "Press" method all end in Press, which raises OnClick
 * only while the button is active, enabled and interactable.
 */
#include "engine/ui/Button.h"

#include "engine/scene/GameObject.h"

STRIDEON_COMPONENT(engine::ui::Button, "Button");

namespace engine::ui {

void Button::Visit(FieldVisitor& v) {
  VisitSelectable(v);
  OnClick.Visit(v, "OnClick");
}

void Button::Press() {
  if (!IsActiveAndEnabled() || !IsInteractable()) return;
  OnClick.Invoke();
}

static struct ButtonMethods {
  ButtonMethods() {
    UiMethods::Register("Button", "Press", [](Component& c, const EventArg&) { static_cast<Button&>(c).Press(); });
  }
} gButtonMethods;

}  // namespace engine::ui
