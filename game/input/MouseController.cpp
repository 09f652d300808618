/*
 * Binds the shared controller body to the mouse map and gives its two actions named accessors that
 * forward to the controller.
 */
#include "game/input/MouseController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

// The order here fixes the indices used below: MoveCursor is 0 and CursorClick is 1.
MouseController::MouseController()
    : InputController(kAssetName, kMapName, {"MoveCursor", "CursorClick"}) {}

engine::InputAction& MouseActions::MoveCursor() const { return controller_->CachedAction(0); }
engine::InputAction& MouseActions::CursorClick() const { return controller_->CachedAction(1); }

void MouseActions::Enable() const { controller_->Map().Enable(); }
void MouseActions::Disable() const { controller_->Map().Disable(); }
bool MouseActions::Enabled() const { return controller_->Map().Enabled(); }
engine::InputActionMap& MouseActions::Get() const { return controller_->Map(); }

}  // namespace Varnholt::Strideon::Gameplay::Controls
