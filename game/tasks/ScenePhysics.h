#pragma once
// Gives its scene the world gravity when the scene starts (listed among the scene's
// start-up components).
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/core/IOnStart.h"

namespace Varnholt::Strideon::Physics {

class ScenePhysics : public engine::Component, public SceneManagement::IOnStart {
 public:
  STRIDEON_COMPONENT_TYPE("ScenePhysics")
  engine::Vec3 Gravity{0.0f, -10.0f, 0.0f};

  void OnStart() override;
  void Visit(engine::FieldVisitor& v) override;
};

}  // namespace Varnholt::Strideon::Physics
