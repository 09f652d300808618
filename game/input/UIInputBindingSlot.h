#pragma once
// One row of the controls page's bindings popup: a binding that is not a composite (one
// rebind button) or a two-dimensional vector composite (four: up, down, left, right),
// each button labelled with its control, and a button that removes the binding.
//
// The row keeps its bindings by id, so a removal elsewhere never leaves it pointing at
// another binding. A rebind button starts the interactive rebinding of its binding (the
// action disabled meanwhile, enabled again afterwards only if it was; Escape cancels;
// after a first match it waits 0.2 s for a stronger one). A rebinding under way is
// cancelled, without touching the labels, when the row goes or CancelRebind is called.
//
// Serialized fields: "Composite", "BindingTitle", "RebindButtons", "RebindButtonsTitles",
// "RemoveButton". Main thread only.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputRebindingOperation.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace Varnholt::Strideon::UI {

class UIInputBindingSlot : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UIInputBindingSlot")

  bool Composite = false;
  engine::Ref<engine::ui::Text> BindingTitle;
  std::vector<engine::Ref<engine::ui::Button>> RebindButtons;
  std::vector<engine::Ref<engine::ui::Text>> RebindButtonsTitles;
  engine::Ref<engine::ui::Button> RemoveButton;

  // Called after the row's binding was removed (the page rebuilds its popup).
  std::function<void()> OnRemoved;

  static constexpr const char* kUnassigned = "[Unassigned]";

  void Visit(engine::FieldVisitor& v) override;
  void OnDestroy() override;

  // Shows binding `bindingIndex` of `action` (a composite with its four parts).
  UIInputBindingSlot& Init(engine::InputAction& action, bool composite, int bindingIndex);
  // The rebind buttons and the remove button as a click would use them.
  void StartRebind(int button);
  void RemoveBinding();
  // Stops a rebinding under way: the binding keeps its control, nothing is redrawn.
  void CancelRebind();
  bool Rebinding() const { return operation != nullptr; }

 private:
  // The index of a binding id in the action now; -1 when it is gone.
  int IndexOf(const std::string& id) const;
  void RefreshTitle(int button);
  void FinishRebind(int button);
  void EndOperation();

  engine::InputAction* action = nullptr;
  std::string bindingId;                 // the row's binding (the composite itself)
  std::vector<std::string> buttonIds;    // the binding each rebind button shows
  std::shared_ptr<engine::InputRebindingOperation> operation;
  bool actionWasEnabled = false;
};

}  // namespace Varnholt::Strideon::UI
