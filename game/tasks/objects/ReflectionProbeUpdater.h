#pragma once
// Renders the reflection probe on its object again only after the object has moved more
// than sqrt(0.5) m (squared distance strictly above 0.5) from where it was last rendered
// (the world origin before the first render), checked once per clock frame, so a paused
// clock renders nothing. Without a probe it warns once and does nothing.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class ReflectionProbe;
}

namespace Varnholt::Strideon::Snippets {

class ReflectionProbeUpdater : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ReflectionProbeUpdater")

  void ClockUpdate();
  engine::Vec3 LastRenderPosition() const { return lastRenderPosition_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Ref<engine::ReflectionProbe> probe_;
  engine::Vec3 lastRenderPosition_{0.0f};
  bool warned_ = false;
};

}  // namespace Varnholt::Strideon::Snippets
