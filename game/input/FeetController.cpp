/*
 * Hands five action names to the base controller and reads the actions back by position through a
 * small view. The order of the names in the constructor must match the indices in the accessors.
 */
#include "game/input/FeetController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

FeetController::FeetController()
    : InputController(kAssetName, kMapName,
                      {"MoveLeftHorizontally", "MoveLeftVertically", "MoveRightHorizontally",
                       "MoveRightVertically", "SingleButtonStep"}) {}

engine::InputAction& FeetActions::MoveLeftHorizontally() const {
  return controller_->CachedAction(0);
}
engine::InputAction& FeetActions::MoveLeftVertically() const {
  return controller_->CachedAction(1);
}
engine::InputAction& FeetActions::MoveRightHorizontally() const {
  return controller_->CachedAction(2);
}
engine::InputAction& FeetActions::MoveRightVertically() const {
  return controller_->CachedAction(3);
}
// Index 4 is the fifth name in the constructor's list; a name inserted before it would shift this
// index.
engine::InputAction& FeetActions::SingleButtonStep() const { return controller_->CachedAction(4); }

// Switches the whole map, so all users of the shared controller are affected.
void FeetActions::Enable() const { controller_->Map().Enable(); }
void FeetActions::Disable() const { controller_->Map().Disable(); }
bool FeetActions::Enabled() const { return controller_->Map().Enabled(); }
engine::InputActionMap& FeetActions::Get() const { return controller_->Map(); }

}  // namespace Varnholt::Strideon::Gameplay::Controls
