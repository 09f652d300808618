/*
 * Each enable hands Target to the event system that is current at that moment. Without an event
 * system or a target, this component leaves the selection as it was.
 */
#include "game/ui/widgets/SelectOnEnable.h"

#include "engine/serial/FieldVisitor.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Snippets::SelectOnEnable, "SelectOnEnable");

namespace Varnholt::Strideon::Snippets {

void SelectOnEnable::Visit(engine::FieldVisitor& v) { v.Field("Target", Target); }

void SelectOnEnable::OnEnable() {
  engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
  engine::GameObject* target = Target.Get();
  if (events && target) events->SetSelectedGameObject(target);
}

}  // namespace Varnholt::Strideon::Snippets
