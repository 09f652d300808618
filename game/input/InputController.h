#pragma once
// The shared body of the five input controllers: one action asset read from
// assets/input/<AssetName>.json, its single map and that map's actions, looked up
// by name once at construction (a missing one is an error) and cached in order.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "game/input/IInputActionCollection.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class InputController : public IInputActionCollection {
 public:
  ~InputController() override;
  InputController(const InputController&) = delete;
  InputController& operator=(const InputController&) = delete;

  std::vector<engine::InputBinding> bindings() const override;
  engine::InputAction* FindAction(std::string_view nameOrId,
                                  bool throwIfNotFound = false) const override;
  int FindBinding(const engine::InputBinding& mask, engine::InputAction*& action) const override;
  std::vector<engine::InputAction*> Actions() const override;
  void Dispose() override;
  std::string SaveBindingOverridesAsJson() const override;
  void LoadBindingOverridesFromJson(const std::string& json, bool removeExisting = true) override;

  // The asset; an engine::Error once disposed.
  engine::InputActionAsset& Asset() const;
  // The controller's one map; an engine::Error once disposed.
  engine::InputActionMap& Map() const;
  bool Disposed() const { return asset_ == nullptr; }

 protected:
  // Reads the asset file and caches `mapName` and `actionNames` (in that order).
  InputController(const std::string& assetName, const std::string& mapName,
                  std::initializer_list<const char*> actionNames);
  // The cached action at `index` of the constructor's list.
  engine::InputAction& CachedAction(int index) const;

 private:
  std::unique_ptr<engine::InputActionAsset> asset_;
  engine::InputActionMap* map_ = nullptr;
  std::vector<engine::InputAction*> actions_;
};

// Asset text of a controller: assets/input/<assetName>.json.
std::string ReadControllerAsset(const std::string& assetName);

}  // namespace Varnholt::Strideon::Gameplay::Controls
