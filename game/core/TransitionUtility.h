#pragma once
// A marker component of the scenes; it has no fields and does nothing.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::SceneManagement {

class TransitionUtility : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TransitionUtility")
};

}  // namespace Varnholt::Strideon::SceneManagement
