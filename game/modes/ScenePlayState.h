#pragma once
// Marks the simulation as playing while it is enabled, for scenes that run the puppet
// without the desktop (test scenes, headless runs): it sets the desktop's Playing flag
// on enable and clears it on disable, and touches nothing else (the clock keeps running
// either way).
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Gameplay::Managers {

class ScenePlayState : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ScenePlayState")

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Varnholt::Strideon::Gameplay::Managers
