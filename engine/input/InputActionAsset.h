#pragma once
// An action asset: named action maps and control schemes, loaded from JSON text.
//
// {
//   "name": "FeetController",
//   "maps": [{
//     "name": "Feet", "id": "...",
//     "actions": [{"name": "Move", "type": "Value", "id": "...",
//                  "expectedControlType": "Vector2", "processors": "",
//                  "interactions": "", "initialStateCheck": true}],
//     "bindings": [{"name": "", "id": "...", "path": "<Gamepad>/leftStick",
//                   "interactions": "", "processors": "", "groups": "Gamepad",
//                   "action": "Move", "isComposite": false, "isPartOfComposite": false}]
//   }],
//   "controlSchemes": [{"name": "Gamepad", "bindingGroup": "Gamepad",
//                       "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]}]
// }
//
// Binding overrides are saved and loaded as
// {"bindings": [{"action": "Feet/Move", "id": "...", "path": "...", "interactions": "", "processors": ""}]}
// with one element per binding that carries an override, matched by binding id.
// Interactions and processors are read and kept, but not applied: loading an
// asset that names any logs a warning.
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputActionCollection.h"
#include "engine/input/InputActionMap.h"

namespace engine {

// Malformed asset or override text.
class InputAssetError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct InputControlScheme {
  struct Device {
    std::string devicePath;
    bool isOptional = false;
    bool isOR = false;
  };
  std::string name;
  std::string bindingGroup;
  std::vector<Device> devices;
};

class InputActionAsset : public InputActionCollection {
 public:
  InputActionAsset() = default;
  ~InputActionAsset() override;
  InputActionAsset(const InputActionAsset&) = delete;
  InputActionAsset& operator=(const InputActionAsset&) = delete;

  // Throws InputAssetError for text that is not such an asset.
  static std::unique_ptr<InputActionAsset> FromJson(const std::string& text);
  std::string ToJson() const;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  InputActionMap& AddActionMap(const std::string& name, const std::string& id = "");
  const std::vector<std::unique_ptr<InputActionMap>>& Maps() const { return maps_; }
  const std::vector<InputControlScheme>& ControlSchemes() const { return schemes_; }
  void AddControlScheme(InputControlScheme scheme) { schemes_.push_back(std::move(scheme)); }

  InputActionMap* FindActionMap(std::string_view nameOrId, bool throwIfNotFound = false) const;
  // "Map/Action", an action's name (first map that has it) or its id.
  InputAction* FindAction(std::string_view nameOrId, bool throwIfNotFound = false) const override;
  // The first binding that matches `mask`: its index within its action's
  // bindings, with `action` set; -1 (and null) when none does.
  int FindBinding(const InputBinding& mask, InputAction*& action) const override;
  // Every binding of every map, in order.
  std::vector<InputBinding> Bindings() const override;
  std::vector<InputAction*> Actions() const override;

  void Enable() override;
  void Disable() override;

  std::string SaveBindingOverridesAsJson() const override;
  // With `removeExisting`, the asset ends with exactly the listed overrides.
  // Unknown binding ids are skipped. Throws InputAssetError on malformed text
  // (nothing is changed then).
  void LoadBindingOverridesFromJson(const std::string& json, bool removeExisting = true) override;
  void RemoveAllBindingOverrides();

 private:
  std::string name_;
  std::vector<std::unique_ptr<InputActionMap>> maps_;
  std::vector<InputControlScheme> schemes_;
};

}  // namespace engine
