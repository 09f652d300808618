/*
 * Edits the bindings of one input action from a row of buttons. Init must come first: it stores
 * the action and the ids, and hooks up the clicks. Later steps turn an id back into an index just
 * before using it. A rebinding ends through EndOperation however it finishes, which is where the
 * action gets its enabled state back.
 */
#include "game/input/UIInputBindingSlot.h"

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UIInputBindingSlot, "UIInputBindingSlot");

namespace Varnholt::Strideon::UI {

void UIInputBindingSlot::Visit(engine::FieldVisitor& v) {
  v.Field("Composite", Composite);
  v.Field("BindingTitle", BindingTitle);
  v.Field("RebindButtons", RebindButtons);
  v.Field("RebindButtonsTitles", RebindButtonsTitles);
  v.Field("RemoveButton", RemoveButton);
}

// The operation's callbacks capture this row, and the action stays disabled while it runs, so it
// must end before the row goes.
void UIInputBindingSlot::OnDestroy() { CancelRebind(); }

int UIInputBindingSlot::IndexOf(const std::string& id) const {
  if (!action) return -1;
  for (int i = 0; i < action->BindingCount(); ++i)
    if (action->Binding(i).id == id) return i;
  return -1;
}

UIInputBindingSlot& UIInputBindingSlot::Init(engine::InputAction& a, bool composite, int bindingIndex) {
  action = &a;
  Composite = composite;
  bindingId = a.Binding(bindingIndex).id;
  if (auto* t = BindingTitle.Get()) t->SetText("Binding #" + std::to_string(bindingIndex));
  buttonIds.clear();
  const int count = composite ? 4 : 1;
  for (int k = 0; k < count; ++k) {
    // The parts of a composite follow it directly: for a composite at index 3 the four buttons
    // take bindings 4 to 7.
    const int index = composite ? bindingIndex + 1 + k : bindingIndex;
    buttonIds.push_back(index < a.BindingCount() ? a.Binding(index).id : "");
    RefreshTitle(k);
    if (k < static_cast<int>(RebindButtons.size()))
      if (auto* b = RebindButtons[k].Get())
        b->OnClick.AddListener(engine::HandlerKey::Tagged(this, &buttonIds[k]), [this, k] { StartRebind(k); });
  }
  if (auto* b = RemoveButton.Get())
    b->OnClick.AddListener(engine::HandlerKey::Tagged(this, &bindingId), [this] { RemoveBinding(); });
  return *this;
}

void UIInputBindingSlot::RefreshTitle(int button) {
  if (button >= static_cast<int>(RebindButtonsTitles.size())) return;
  engine::ui::Text* label = RebindButtonsTitles[button].Get();
  if (!label) return;
  const int index = IndexOf(buttonIds[button]);
  engine::BindingDisplayOptions options;
  options.dontUseShortDisplayNames = true;
  options.dontOmitDevice = true;
  options.unassigned = kUnassigned;
  label->SetText(index < 0 ? kUnassigned : action->GetBindingDisplayString(index, options));
}

void UIInputBindingSlot::StartRebind(int button) {
  if (button < 0 || button >= static_cast<int>(buttonIds.size())) return;
  // Resolved before anything is cancelled, so a button whose binding is gone leaves a running
  // rebinding alone.
  const int index = IndexOf(buttonIds[button]);
  if (index < 0) return;
  // Must precede the Enabled() reading. A rebinding under way has disabled the action, and reading
  // first would record false and leave it disabled afterwards.
  CancelRebind();
  actionWasEnabled = action->Enabled();
  action->Disable();
  operation = action->PerformInteractiveRebinding(index);
  operation->WithCancelingThrough("<Keyboard>/escape")
      .OnMatchWaitForAnother(0.2)
      .OnComplete([this, button](engine::InputRebindingOperation&) { FinishRebind(button); })
      .OnCancel([this, button](engine::InputRebindingOperation&) { FinishRebind(button); });
  operation->Start();
  if (button < static_cast<int>(RebindButtonsTitles.size()))
    if (auto* label = RebindButtonsTitles[button].Get())
      label->SetText("Waiting for input... (" + action->Binding(index).groups + " " + operation->ExpectedControlType() +
                     ")");
}

void UIInputBindingSlot::EndOperation() {
  if (!operation) return;
  // The member is emptied before Dispose, so a callback that comes back here during disposal
  // returns at the first test; the local pointer keeps the operation alive until the end.
  auto op = std::move(operation);
  operation = nullptr;
  op->Dispose();
  if (actionWasEnabled) action->Enable();
}

// Serves completion and cancelling alike: redrawing the title replaces the waiting text with the
// binding's present control.
void UIInputBindingSlot::FinishRebind(int button) {
  RefreshTitle(button);
  EndOperation();
}

void UIInputBindingSlot::CancelRebind() { EndOperation(); }

void UIInputBindingSlot::RemoveBinding() {
  const int index = IndexOf(bindingId);
  if (index < 0) return;
  // The rebinding was started for an index, so it ends before the erasure changes the list.
  CancelRebind();
  action->EraseBinding(index);
  // The handler may rebuild the popup, which drops this row's handler: call a copy.
  if (std::function<void()> done = OnRemoved) done();
}

}  // namespace Varnholt::Strideon::UI
