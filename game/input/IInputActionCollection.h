#pragma once
// What every input controller offers, whatever its maps: its bindings and actions,
// lookups, disposal, and its binding overrides as JSON. The controller registry
// holds controllers by this interface.
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class IInputActionCollection {
 public:
  virtual ~IInputActionCollection() = default;

  // Every binding of every map, in order.
  virtual std::vector<engine::InputBinding> bindings() const = 0;
  // By "Map/Action", name or id; null when absent, or an error if `throwIfNotFound`.
  virtual engine::InputAction* FindAction(std::string_view nameOrId,
                                          bool throwIfNotFound = false) const = 0;
  // Index (within its action) of the first binding matching `mask`, with `action`
  // set; -1 and null when none does.
  virtual int FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const = 0;
  // Every action, map by map in order.
  virtual std::vector<engine::InputAction*> Actions() const = 0;
  // Destroys the actions; the collection is empty afterwards.
  virtual void Dispose() = 0;

  // {"bindings": [...]} with one element per binding that carries an override.
  virtual std::string SaveBindingOverridesAsJson() const = 0;
  // With `removeExisting`, ends with exactly the listed overrides. Throws
  // engine::InputAssetError for unreadable text and then changes nothing.
  virtual void LoadBindingOverridesFromJson(const std::string& json, bool removeExisting = true) = 0;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
