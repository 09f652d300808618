/*
 * Owns one action asset and hands out its map and actions through pointers cached at construction.
 * The accessors for the asset, map and cached actions and the override calls go through Asset(),
 * which throws after Dispose, while the plain queries answer with empty results instead.
 */
#include "game/input/InputController.h"

#include "engine/core/Log.h"
#include "engine/serial/Assets.h"

namespace Varnholt::Strideon::Gameplay::Controls {

std::string ReadControllerAsset(const std::string& assetName) {
  return engine::Assets::ReadText("input/" + assetName + ".json");
}

InputController::InputController(const std::string& assetName, const std::string& mapName,
                                 std::initializer_list<const char*> actionNames)
    : asset_(engine::InputActionAsset::FromJson(ReadControllerAsset(assetName))) {
  map_ = asset_->FindActionMap(mapName, true);
  if (!map_) throw engine::Error("input asset " + assetName + " has no map " + mapName);
  for (const char* name : actionNames) {
    // The position in actionNames becomes the index that CachedAction takes, so a missing name
    // must throw rather than be skipped and shift the later ones.
    engine::InputAction* action = map_->FindAction(name, true);
    if (!action) throw engine::Error("input map " + mapName + " has no action " + name);
    actions_.push_back(action);
  }
}

InputController::~InputController() = default;

engine::InputActionAsset& InputController::Asset() const {
  if (!asset_) throw engine::Error("input controller used after Dispose");
  return *asset_;
}

engine::InputActionMap& InputController::Map() const {
  // Called for its check alone: after Dispose map_ is null and must not be dereferenced.
  Asset();
  return *map_;
}

engine::InputAction& InputController::CachedAction(int index) const {
  Asset();
  return *actions_.at(static_cast<size_t>(index));
}

std::vector<engine::InputBinding> InputController::bindings() const {
  return asset_ ? asset_->Bindings() : std::vector<engine::InputBinding>{};
}

engine::InputAction* InputController::FindAction(std::string_view nameOrId,
                                                 bool throwIfNotFound) const {
  if (!asset_) {
    if (throwIfNotFound) throw engine::Error("input controller used after Dispose");
    return nullptr;
  }
  return asset_->FindAction(nameOrId, throwIfNotFound);
}

int InputController::FindBinding(const engine::InputBinding& mask,
                                 engine::InputAction*& action) const {
  // Cleared first so that a disposed controller also reports null along with -1.
  action = nullptr;
  return asset_ ? asset_->FindBinding(mask, action) : -1;
}

std::vector<engine::InputAction*> InputController::Actions() const {
  return asset_ ? asset_->Actions() : std::vector<engine::InputAction*>{};
}

// May be called again without effect. The cached pointers lead into the asset, so they are dropped
// before it is destroyed.
void InputController::Dispose() {
  if (!asset_) return;
  asset_->Disable();
  actions_.clear();
  map_ = nullptr;
  asset_.reset();
}

std::string InputController::SaveBindingOverridesAsJson() const {
  return Asset().SaveBindingOverridesAsJson();
}

void InputController::LoadBindingOverridesFromJson(const std::string& json, bool removeExisting) {
  Asset().LoadBindingOverridesFromJson(json, removeExisting);
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
