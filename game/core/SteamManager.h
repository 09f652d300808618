#pragma once
// The desktop store's client is not used: the component is an empty placeholder
// of the scenes and reports itself as never initialised.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Systems {

class SteamManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("SteamManager")
  static bool Initialized() { return false; }
};

}  // namespace Varnholt::Strideon::Systems
