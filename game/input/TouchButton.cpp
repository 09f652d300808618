/*
 * Turns pointer state into edge events by comparing two flags: the pointer handlers write
 * IsPressed, and the after-update callback compares it with wasPressed. A press and release that
 * both fall between two callbacks leave the flags equal and raise neither OnDown nor OnUp.
 */
#include "game/input/TouchButton.h"

#include "engine/input/InputSystem.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/EventData.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::TouchButton, "TouchButton");

namespace Varnholt::Strideon::Gameplay::Controls {

void TouchButton::Visit(engine::FieldVisitor& v) {
  v.Field("Graphic", Graphic);
  v.Field("NormalColor", NormalColor);
  v.Field("HighlightedColor", HighlightedColor);
}

// Keep this mask in step with the pointer handlers the class overrides.
unsigned TouchButton::HandledEvents() const {
  using namespace engine::ui;
  return kPointerDown | kPointerUp | kPointerExit | kPointerClick;
}

void TouchButton::OnEnable() { engine::InputSystem::Get().onAfterUpdate.Add(this, &TouchButton::OnAfterInputUpdate); }

void TouchButton::OnDisable() {
  engine::InputSystem::Get().onAfterUpdate.Remove(this, &TouchButton::OnAfterInputUpdate);
}

void TouchButton::OnAfterInputUpdate() {
  if (IsPressed == wasPressed) return;
  if (IsPressed)
    OnDown.RaiseUnguarded();
  else
    OnUp.RaiseUnguarded();
  // A handler may have changed the flag: the colour shows it as it stands now.
  const bool pressed = IsPressed;
  if (auto* g = Graphic.Get()) g->SetColor(pressed ? HighlightedColor : NormalColor);
  // Stores the value the colour was chosen from, so the graphic and the remembered state agree
  // even after a handler changed IsPressed.
  wasPressed = pressed;
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
