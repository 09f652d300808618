#include "game/ui/widgets/DefaultButton.h"

#include "engine/input/KeyState.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::DefaultButton, "DefaultButton");

namespace Varnholt::Strideon::Snippets {

namespace {

// The mouse pointer rests on a button (other than `except`).
bool PointerOnOtherButton(const engine::ui::EventSystem& events, const engine::ui::Button* except) {
  const engine::PointerEventData* pointer = events.Pointer(-1);
  if (!pointer) return false;
  for (engine::GameObject* go = pointer->pointerEnter.Get(); go;
       go = go->GetTransform().Parent() ? &go->GetTransform().Parent()->GetGameObject() : nullptr)
    if (auto* button = go->GetComponent<engine::ui::Button>()) return button != except;
  return false;
}

}  // namespace

void DefaultButton::Visit(engine::FieldVisitor& v) { v.Field("Target", Target); }

void DefaultButton::OnEnable() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  if (events && Target) events->SetSelectedGameObject(&Target->GetGameObject());
}

void DefaultButton::Update() {
  engine::ui::Button* target = Target.Get();
  if (!target || !target->GetGameObject().ActiveInHierarchy() || !target->IsInteractable()) return;
  const bool enter = engine::KeyWentDown("<Keyboard>/enter") || engine::KeyWentDown("<Keyboard>/numpadEnter");
  const bool south = engine::KeyWentDown("<Gamepad>/buttonSouth");
  if (!enter && !south) return;
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  if (events && events->SendNavigationEvents && events->CurrentSelectedGameObject() == &target->GetGameObject())
    return;  // the selected button's submit is the press
  if (south && events && PointerOnOtherButton(*events, target)) return;
  target->Press();
}

}  // namespace Varnholt::Strideon::Snippets
