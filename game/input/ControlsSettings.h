#pragma once
// The controls page: a row per action showing its current controls; pressing a row
// opens the bindings popup of that action, a UIInputBindingSlot row per binding (a
// composite's parts share its row). Every change is made on the registry's shared
// controllers, so it takes effect at once; disabling the page stores every
// controller's overrides (the preference "controls"). A removal lasts until the next
// start: the stored overrides never record it.
//
// Rows name their action as "ControllerName/ActionName" (a registry key, then the
// action). Enabling resolves them anew and refreshes their texts; a name the registry
// does not hold leaves its row showing "[Unassigned]" with one warning. The popup is
// rebuilt after a removal; rebuilding it, or disabling the page, cancels any rebinding
// under way. A failed write of the preferences is logged and the bindings stay in
// effect.
//
// Serialized fields: "RebindButtons" (each "ActionTitle", "Button", "InputText",
// "Action"), "ControlsScreen", "RebindingPopup", "RebingingPopupTitle", "BindingsParent",
// "singleBindingSlotTemplate", "compositeBindingSlotTemplate". Main thread only.
#include <string>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/input/IInputActionCollection.h"
#include "game/input/UIInputBindingSlot.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class ControlsSettings : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ControlsSettings")

  struct RebindButton {
    std::string ActionTitle;
    engine::Ref<engine::ui::Button> Button;
    engine::Ref<engine::ui::Text> InputText;
    std::string Action;  // "FeetController/SingleButtonStep"
    engine::InputAction* ResolvedAction = nullptr;
    IInputActionCollection* _controller = nullptr;

    void Visit(engine::FieldVisitor& v);
    void ResolveAction();
    void RefreshBindingText();
  };

  std::vector<RebindButton> RebindButtons;
  engine::Ref<engine::GameObject> ControlsScreen;
  engine::Ref<engine::GameObject> RebindingPopup;
  engine::Ref<engine::ui::Text> RebingingPopupTitle;
  engine::Ref<engine::ui::RectTransform> BindingsParent;
  engine::Ref<UI::UIInputBindingSlot> singleBindingSlotTemplate;
  engine::Ref<UI::UIInputBindingSlot> compositeBindingSlotTemplate;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  // Writes each row's current controls into its text: on enabling, and when the list is
  // shown again after the popup changed a binding.
  void RefreshRowTexts();
  void OnDisable() override;
  void OnDestroy() override;

  // Fills and opens the popup for `action`.
  void ShowBindings(engine::InputAction* action, const std::string& title);
  // The popup's rows, in order.
  std::vector<UI::UIInputBindingSlot*> Rows() const;

 private:
  void ClearRows();
  engine::InputAction* shown = nullptr;
  std::string shownTitle;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
