/*
 * Ties a static flag to this component's enabled state; instances are not counted, so the latest
 * enable or disable decides.
 */
#include "game/modes/ScenePlayState.h"

#include "game/modes/GameScreenManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Managers::ScenePlayState, "ScenePlayState");

namespace Varnholt::Strideon::Gameplay::Managers {

void ScenePlayState::OnEnable() { GameScreenManager::Playing = true; }
void ScenePlayState::OnDisable() { GameScreenManager::Playing = false; }

}  // namespace Varnholt::Strideon::Gameplay::Managers
