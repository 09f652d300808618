#include "game/input/TouchButton.h"

#include "engine/input/InputSystem.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::TouchButton, "TouchButton");

namespace Varnholt::Strideon::Gameplay::Controls {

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
  wasPressed = IsPressed;
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
