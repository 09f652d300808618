/*
 * Supplies the video player's asset, map and action names to the InputController base and forwards
 * the calls of PlayerActions to the controller it points to.
 */
#include "game/input/VideoPlayerController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

// Positions matter here: the accessors below use them as indices, so Fullscreen, fourth in the
// list, is read with 3.
VideoPlayerController::VideoPlayerController()
    : InputController(kAssetName, kMapName,
                      {"PlayPause", "SkipPrevious", "SkipNext", "Fullscreen", "Repeat"}) {}

engine::InputAction& PlayerActions::PlayPause() const { return controller_->CachedAction(0); }
engine::InputAction& PlayerActions::SkipPrevious() const { return controller_->CachedAction(1); }
engine::InputAction& PlayerActions::SkipNext() const { return controller_->CachedAction(2); }
engine::InputAction& PlayerActions::Fullscreen() const { return controller_->CachedAction(3); }
engine::InputAction& PlayerActions::Repeat() const { return controller_->CachedAction(4); }

// Switches the controller's map, so each PlayerActions made for the same controller sees the
// change.
void PlayerActions::Enable() const { controller_->Map().Enable(); }
void PlayerActions::Disable() const { controller_->Map().Disable(); }
bool PlayerActions::Enabled() const { return controller_->Map().Enabled(); }
engine::InputActionMap& PlayerActions::Get() const { return controller_->Map(); }

}  // namespace Varnholt::Strideon::Gameplay::Controls
