#pragma once
// A named set of actions and their bindings, enabled and disabled as a whole.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

namespace engine {

class InputActionAsset;

class InputActionMap {
 public:
  explicit InputActionMap(std::string name, std::string id = "");
  ~InputActionMap();
  InputActionMap(const InputActionMap&) = delete;
  InputActionMap& operator=(const InputActionMap&) = delete;

  const std::string& Name() const { return name_; }
  const std::string& Id() const { return id_; }
  InputActionAsset* Asset() const { return asset_; }

  InputAction& AddAction(const std::string& name, InputActionType type, const std::string& id = "",
                         const std::string& expectedControlType = "",
                         bool initialStateCheck = false);
  // Appends a binding; its `action` names an action of this map (or is empty).
  void AddBinding(InputBinding binding);
  // Convenience for code-built maps: a 2D vector composite with its four parts.
  void AddVector2Composite(const std::string& action, const std::string& up,
                           const std::string& down, const std::string& left,
                           const std::string& right, const std::string& groups = "");

  const std::vector<std::unique_ptr<InputAction>>& Actions() const { return actions_; }
  const std::vector<InputBinding>& Bindings() const { return bindings_; }
  // By name (case-insensitive) or id; null when absent, or std::out_of_range if `throwIfNotFound`.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const;

  void Enable();
  void Disable();
  // True while any of its actions is enabled.
  bool Enabled() const;

  // Binding edits (by index in the map's list); every action re-resolves.
  void SetOverride(int mapIndex, std::optional<std::string> path,
                   std::optional<std::string> interactions = std::nullopt,
                   std::optional<std::string> processors = std::nullopt);
  void RemoveAllOverrides();
  void EraseBindings(int first, int count);
  uint64_t BindingsVersion() const { return bindingsVersion_; }
  // Whether `binding` serves `action`.
  static bool Serves(const InputBinding& binding, const InputAction& action);

 private:
  friend class InputActionAsset;
  void BindingsChanged();

  std::string name_;
  std::string id_;
  InputActionAsset* asset_ = nullptr;
  std::vector<std::unique_ptr<InputAction>> actions_;
  std::vector<InputBinding> bindings_;
  uint64_t bindingsVersion_ = 1;
};

}  // namespace engine
