#pragma once
// What any owner of actions offers (an asset, or a game object that wraps one):
// its bindings, lookups, its actions in order, switching them on and off, and
// its binding overrides as JSON.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputBinding.h"

namespace engine {

class InputAction;

class InputActionCollection {
 public:
  virtual ~InputActionCollection() = default;
  // Every binding, in map order.
  virtual std::vector<InputBinding> Bindings() const = 0;
  // By "Map/Action", name or id; null when absent, std::out_of_range if `throwIfNotFound`.
  virtual InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const = 0;
  // Index of the first binding matching `mask` within its action's bindings, or -1.
  virtual int FindBinding(const InputBinding& mask, InputAction*& action) const = 0;
  virtual std::vector<InputAction*> Actions() const = 0;
  virtual void Enable() = 0;
  virtual void Disable() = 0;
  virtual std::string SaveBindingOverridesAsJson() const = 0;
  virtual void LoadBindingOverridesFromJson(const std::string& json, bool removeExisting = true) = 0;
};

}  // namespace engine
