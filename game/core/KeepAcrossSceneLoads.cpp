/*
 * Registers the component; its Start hook hands over the whole object, not just the component.
 */
#include "game/core/KeepAcrossSceneLoads.h"

#include "engine/scene/GameObject.h"

STRIDEON_COMPONENT(Varnholt::Utils::KeepAcrossSceneLoads, "KeepAcrossSceneLoads");

namespace Varnholt::Utils {

void KeepAcrossSceneLoads::Start() { engine::DontDestroyOnLoad(&GetGameObject()); }

}  // namespace Varnholt::Utils
