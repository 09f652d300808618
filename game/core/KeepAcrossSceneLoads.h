#pragma once
// Keeps its object (a root object) alive across scene loads, from its start on.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Utils {

class KeepAcrossSceneLoads : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("KeepAcrossSceneLoads")
  void Start() override;
};

}  // namespace Varnholt::Utils
