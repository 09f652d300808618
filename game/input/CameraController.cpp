/*
 * Builds the controller from an asset, a map and a list of action names, which CameraActions then
 * looks up by position. The order of names in the constructor must therefore match the indices 0,
 * 1 and 2 in the accessors.
 */
#include "game/input/CameraController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

CameraController::CameraController()
    : InputController(kAssetName, kMapName, {"RotateLeft", "RotateRight", "AlignCamera"}) {}

engine::InputAction& CameraActions::RotateLeft() const { return controller_->CachedAction(0); }
engine::InputAction& CameraActions::RotateRight() const { return controller_->CachedAction(1); }
engine::InputAction& CameraActions::AlignCamera() const { return controller_->CachedAction(2); }

// Acts on the whole map, so it affects everyone who shares the controller.
void CameraActions::Enable() const { controller_->Map().Enable(); }
void CameraActions::Disable() const { controller_->Map().Disable(); }
bool CameraActions::Enabled() const { return controller_->Map().Enabled(); }
engine::InputActionMap& CameraActions::Get() const { return controller_->Map(); }

}  // namespace Varnholt::Strideon::Gameplay::Controls
