/*
 * Ties a list of buttons to input actions and fills a popup with rows for the bindings of the
 * action chosen. Awake hooks up the clicks, while OnEnable looks the actions up and writes their
 * texts, so a click uses what the latest enabling resolved. ShowBindings remembers its action and
 * title, which lets a row's removal callback rebuild the same popup. OnDisable cancels rebinding
 * on the popup's rows before it saves the overrides.
 */
#include "game/input/ControlsSettings.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/prefs/Preferences.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "game/input/InputControllers.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::ControlsSettings, "ControlsSettings");

namespace Varnholt::Strideon::Gameplay::Controls {

void ControlsSettings::RebindButton::Visit(engine::FieldVisitor& v) {
  v.Field("ActionTitle", ActionTitle);
  v.Field("Button", Button);
  v.Field("InputText", InputText);
  v.Field("Action", Action);
}

void ControlsSettings::RebindButton::ResolveAction() {
  // The text before the first slash is the registry key and the rest the action's name:
  // "FeetController/SingleButtonStep" splits into "FeetController" and "SingleButtonStep".
  const size_t slash = Action.find('/');
  const std::string asset = Action.substr(0, slash);
  _controller = InputControllers::TryGetController(asset);
  // Without a slash, slash + 1 would wrap to 0 and the whole string would be looked up as an
  // action name, so that case gives null.
  ResolvedAction = _controller && slash != std::string::npos ? _controller->FindAction(Action.substr(slash + 1)) : nullptr;
  if (!ResolvedAction) engine::Log::Warning("controls page: no action \"" + Action + "\"");
}

void ControlsSettings::RebindButton::RefreshBindingText() {
  engine::ui::Text* text = InputText.Get();
  if (!text) return;
  engine::BindingDisplayOptions options;
  options.dontUseShortDisplayNames = true;
  options.unassigned = UI::UIInputBindingSlot::kUnassigned;
  text->SetText(ResolvedAction ? ResolvedAction->GetBindingDisplayString(options) : UI::UIInputBindingSlot::kUnassigned);
}

void ControlsSettings::Visit(engine::FieldVisitor& v) {
  v.Field("RebindButtons", RebindButtons);
  v.Field("ControlsScreen", ControlsScreen);
  v.Field("RebindingPopup", RebindingPopup);
  v.Field("RebingingPopupTitle", RebingingPopupTitle);
  v.Field("BindingsParent", BindingsParent);
  v.Field("singleBindingSlotTemplate", singleBindingSlotTemplate);
  v.Field("compositeBindingSlotTemplate", compositeBindingSlotTemplate);
}

void ControlsSettings::Awake() {
  // The handler captures the index and reads the row at the click, because OnEnable resolves the
  // action separately. The listener key uses the row's address, which OnDestroy must reproduce, so
  // RebindButtons must not be reallocated in between.
  for (size_t i = 0; i < RebindButtons.size(); ++i)
    if (auto* b = RebindButtons[i].Button.Get())
      b->OnClick.AddListener(engine::HandlerKey::Tagged(this, &RebindButtons[i]), [this, i] {
        ShowBindings(RebindButtons[i].ResolvedAction, RebindButtons[i].ActionTitle);
      });
}

void ControlsSettings::OnDestroy() {
  for (auto& row : RebindButtons)
    if (auto* b = row.Button.Get()) b->OnClick.RemoveListener(engine::HandlerKey::Tagged(this, &row));
}

void ControlsSettings::OnEnable() {
  for (auto& row : RebindButtons) row.ResolveAction();
  RefreshRowTexts();
}

void ControlsSettings::RefreshRowTexts() {
  for (auto& row : RebindButtons) row.RefreshBindingText();
}

void ControlsSettings::OnDisable() {
  for (UI::UIInputBindingSlot* row : Rows()) row->CancelRebind();
  // A false result and a std::exception both end in the log, so neither interrupts the disabling.
  try {
    InputControllers::SaveBindingOverrides();
    if (!engine::Preferences::Save()) engine::Log::Error("controls page: the input bindings could not be stored");
  } catch (const std::exception& e) {
    engine::Log::Error(std::string("controls page: the input bindings could not be stored: ") + e.what());
  }
}

std::vector<UI::UIInputBindingSlot*> ControlsSettings::Rows() const {
  std::vector<UI::UIInputBindingSlot*> out;
  engine::ui::RectTransform* parent = BindingsParent.Get();
  if (!parent) return out;
  // Rows that ClearRows has destroyed can still be children while their destruction is pending, so
  // they are left out. The templates may sit under the same parent and must not be cancelled or
  // destroyed as rows.
  for (engine::Transform* child : parent->Children())
    if (auto* row = child->GetGameObject().GetComponent<UI::UIInputBindingSlot>())
      if (!child->GetGameObject().DestroyPending() && row != singleBindingSlotTemplate.Get() &&
          row != compositeBindingSlotTemplate.Get())
        out.push_back(row);
  return out;
}

void ControlsSettings::ClearRows() {
  for (UI::UIInputBindingSlot* row : Rows()) {
    row->CancelRebind();
    row->OnRemoved = nullptr;
    engine::Destroy(&row->GetGameObject());
  }
}

void ControlsSettings::ShowBindings(engine::InputAction* action, const std::string& title) {
  ClearRows();
  if (auto* screen = ControlsScreen.Get()) screen->SetActive(false);
  if (auto* popup = RebindingPopup.Get()) popup->SetActive(true);
  if (auto* t = RebingingPopupTitle.Get()) t->SetText("<b>" + title + "</b> - Bindings");
  shown = action;
  shownTitle = title;
  engine::ui::RectTransform* parent = BindingsParent.Get();
  // Without an action the popup still opens under its title, with the old rows cleared and none
  // added.
  if (!action || !parent) return;
  for (int i = 0; i < action->BindingCount(); ++i) {
    const engine::InputBinding& b = action->Binding(i);
    // Parts get no row, but i still counts them, as Init takes the binding's index within the
    // action: a composite at 0 with parts at 1 to 4 and a plain binding at 5 gives rows for 0 and
    // 5.
    if (b.isPartOfComposite) continue;
    UI::UIInputBindingSlot* original = (b.isComposite ? compositeBindingSlotTemplate : singleBindingSlotTemplate).Get();
    if (!original) continue;
    engine::GameObject* copy = engine::Templates::Instantiate(original->GetGameObject(), parent);
    copy->SetActive(true);
    auto* row = copy->GetComponent<UI::UIInputBindingSlot>();
    row->Init(*action, b.isComposite, i);
    row->OnRemoved = [this] { ShowBindings(shown, shownTitle); };
  }
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
