/*
 * Hold stops the game clock and switches off the controllers' enabled actions, noting what it
 * changed, and Release undoes it from those notes.
 */
#include "game/ui/menu/ModalHold.h"

#include "engine/input/InputAction.h"
#include "game/core/Clock.h"
#include "game/input/InputControllers.h"

namespace Varnholt::Strideon::UI {

void ModalHold::Hold() {
  if (held_) return;
  held_ = true;
  runUpdate_ = Systems::Clock::RunUpdate;
  Systems::Clock::RunUpdate = false;
  actions_.clear();
  for (auto& [name, controller] : Gameplay::Controls::InputControllers::Controllers()) {
    if (!controller) continue;
    for (engine::InputAction* action : controller->Actions())
      if (action && action->Enabled()) {
        // Only actions found enabled are noted, so one that was already off stays off after
        // Release.
        action->Disable();
        actions_.push_back(action);
      }
  }
}

void ModalHold::Release() {
  if (!held_) return;
  held_ = false;
  Systems::Clock::RunUpdate = runUpdate_;
  // The registry keeps its controllers (and their actions) for the process.
  for (engine::InputAction* action : actions_) action->Enable();
  actions_.clear();
}

}  // namespace Varnholt::Strideon::UI
