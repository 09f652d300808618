/*
 * Names the asset, map and five actions of the time-attack controls for the InputController base,
 * then answers each TimeAttackActions accessor through its controller pointer, so a copied
 * TimeAttackActions works on the same controller.
 */
#include "game/input/TimeAttackController.h"

namespace Varnholt::Strideon::Gameplay::Controls {

// The order is fixed by the accessors below, which ask for actions by position: QuickRestart is
// third here and reads index 2. Insert or reorder a name only together with those numbers.
TimeAttackController::TimeAttackController()
    : InputController(
          kAssetName, kMapName,
          {"PreviousLevel", "NextLevel", "QuickRestart", "ShowLeaderboard", "SelectLevel"}) {}

engine::InputAction& TimeAttackActions::PreviousLevel() const {
  return controller_->CachedAction(0);
}
engine::InputAction& TimeAttackActions::NextLevel() const { return controller_->CachedAction(1); }
engine::InputAction& TimeAttackActions::QuickRestart() const {
  return controller_->CachedAction(2);
}
engine::InputAction& TimeAttackActions::ShowLeaderboard() const {
  return controller_->CachedAction(3);
}
engine::InputAction& TimeAttackActions::SelectLevel() const { return controller_->CachedAction(4); }

void TimeAttackActions::Enable() const { controller_->Map().Enable(); }
void TimeAttackActions::Disable() const { controller_->Map().Disable(); }
bool TimeAttackActions::Enabled() const { return controller_->Map().Enabled(); }
engine::InputActionMap& TimeAttackActions::Get() const { return controller_->Map(); }

void TimeAttackController::Enable() { Asset().Enable(); }
void TimeAttackController::Disable() { Asset().Disable(); }

}  // namespace Varnholt::Strideon::Gameplay::Controls
