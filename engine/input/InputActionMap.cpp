/*
 * Keeps one ordered list of bindings beside the actions they drive. Actions refer to bindings by
 * index, so each change to the list or to an override goes through BindingsChanged, which makes
 * the actions rebuild those indices and then settle. Adding an action touches no binding, so only
 * the new action resolves itself.
 */
#include "engine/input/InputActionMap.h"

#include <stdexcept>

#include "engine/input/InputDevice.h"

namespace engine {

InputActionMap::InputActionMap(std::string name, std::string id)
    : name_(std::move(name)), id_(std::move(id)) {}

// Actions hold a reference to this map, so they are disabled while its members still exist.
InputActionMap::~InputActionMap() {
  for (auto& a : actions_) a->Disable();
}

InputAction& InputActionMap::AddAction(const std::string& name, InputActionType type,
                                       const std::string& id,
                                       const std::string& expectedControlType,
                                       bool initialStateCheck) {
  // The lookup also covers ids, so a name equal to another action's id is refused too. Nothing has
  // been changed when this throws.
  if (FindAction(name)) throw std::invalid_argument("duplicate action '" + name + "' in map " + name_);
  actions_.push_back(std::make_unique<InputAction>(*this, name, type, id, expectedControlType,
                                                   initialStateCheck));
  // Bindings may have been added before the action they name; this picks them up.
  actions_.back()->RebuildBindingIndices();
  return *actions_.back();
}

void InputActionMap::AddBinding(InputBinding binding) {
  bindings_.push_back(std::move(binding));
  BindingsChanged();
}

void InputActionMap::AddVector2Composite(const std::string& action, const std::string& up,
                                         const std::string& down, const std::string& left,
                                         const std::string& right, const std::string& groups) {
  InputBinding c;
  c.name = "2D Vector";
  c.path = "2DVector";
  c.action = action;
  c.isComposite = true;
  // The composite entry must come directly before its parts. It carries no groups itself; only the
  // parts do.
  bindings_.push_back(c);
  const std::pair<const char*, const std::string*> parts[] = {
      {"up", &up}, {"down", &down}, {"left", &left}, {"right", &right}};
  for (const auto& [name, path] : parts) {
    InputBinding p;
    p.name = name;
    p.path = *path;
    p.action = action;
    p.groups = groups;
    p.isPartOfComposite = true;
    bindings_.push_back(p);
  }
  // Called once after all five entries are in, so no action resolves a composite that lacks parts.
  BindingsChanged();
}

// Names compare without regard to case, ids exactly. The empty-id check is needed because an
// action may have no id.
bool InputActionMap::Serves(const InputBinding& binding, const InputAction& action) {
  if (binding.action.empty()) return false;
  return InputNameEquals(binding.action, action.Name()) ||
         (!action.Id().empty() && binding.action == action.Id());
}

InputAction* InputActionMap::FindAction(std::string_view nameOrId, bool throwIfNotFound) const {
  for (const auto& a : actions_)
    if (InputNameEquals(a->Name(), nameOrId) || (!a->Id().empty() && a->Id() == nameOrId))
      return a.get();
  if (throwIfNotFound)
    throw std::out_of_range("no action '" + std::string(nameOrId) + "' in map " + name_);
  return nullptr;
}

void InputActionMap::Enable() {
  for (auto& a : actions_) a->Enable();
}

void InputActionMap::Disable() {
  for (auto& a : actions_) a->Disable();
}

bool InputActionMap::Enabled() const {
  for (const auto& a : actions_)
    if (a->Enabled()) return true;
  return false;
}

// Replaces all three overrides together: passing only a path clears earlier interaction and
// processor overrides. An empty string is still an override, while nullopt restores the stored
// value.
void InputActionMap::SetOverride(int mapIndex, std::optional<std::string> path,
                                 std::optional<std::string> interactions,
                                 std::optional<std::string> processors) {
  InputBinding& b = bindings_.at(mapIndex);
  b.overridePath = std::move(path);
  b.overrideInteractions = std::move(interactions);
  b.overrideProcessors = std::move(processors);
  BindingsChanged();
}

void InputActionMap::RemoveAllOverrides() {
  bool any = false;
  for (auto& b : bindings_) {
    // Must be read before the resets below; a map without overrides then keeps its version and its
    // actions are left alone.
    any = any || b.HasOverrides();
    b.overridePath.reset();
    b.overrideInteractions.reset();
    b.overrideProcessors.reset();
  }
  if (any) BindingsChanged();
}

// Later bindings move down by count. A composite goes with its parts: one at index 3 with four
// parts needs first 3, count 5.
void InputActionMap::EraseBindings(int first, int count) {
  if (first < 0 || count <= 0 || first + count > static_cast<int>(bindings_.size()))
    throw std::out_of_range("binding range outside map " + name_);
  bindings_.erase(bindings_.begin() + first, bindings_.begin() + first + count);
  BindingsChanged();
}

// Two passes, so no action is evaluated while another still holds indices into the old list.
void InputActionMap::BindingsChanged() {
  ++bindingsVersion_;
  for (auto& a : actions_) a->RebuildBindingIndices();
  // Actions driven by a binding that is gone or rebound settle at once.
  for (auto& a : actions_) a->Reevaluate();
}

}  // namespace engine
