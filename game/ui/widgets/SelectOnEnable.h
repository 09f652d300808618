#pragma once
// Gives the UI selection to Target whenever this object is switched on, so that Enter or
// the pad's south button presses it at once (a screen's default button). Main thread only.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class GameObject;
}

namespace Varnholt::Strideon::Snippets {

class SelectOnEnable : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("SelectOnEnable")

  engine::Ref<engine::GameObject> Target;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
};

}  // namespace Varnholt::Strideon::Snippets
