#pragma once
// Constant motion before each physics step, scaled by the step: AutoMove at the velocity
// Axis (m/s), AutoRotate at the Euler rates Axis (degrees/s; z, then x, then y). Space
// World reads Axis along (about) the world axes, Self along (about) the object's own.
// With a live Rigidbody they move it by kinematic moves, so it carries what it touches;
// without one they move the transform. They keep no state and ignore the task state.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/tasks/objects/Space.h"

namespace engine {
class Rigidbody;
}

namespace Varnholt::Strideon::Snippets {

class AutoMove : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("AutoMove")
  engine::Vec3 Axis{0.0f};
  Snippets::Space Space = Snippets::Space::World;
  engine::Ref<engine::Rigidbody> Rigidbody;

  void PrePhysicsStep(float dt);

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

class AutoRotate : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("AutoRotate")
  engine::Vec3 Axis{0.0f};
  Snippets::Space Space = Snippets::Space::World;
  engine::Ref<engine::Rigidbody> Rigidbody;

  void PrePhysicsStep(float dt);

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Varnholt::Strideon::Snippets
