#pragma once
// A developer's free-move controller for one rigid body: W/S and A/D move it along its own
// forward and right axes at MovementSpeed (left Shift doubles it), the "Mouse X" axis turns
// it about the world's vertical axis (10 degrees per unit, per physics step).
//
// Before every physics step the body's velocity is blended toward the target velocity by
// 20 x dt (all three components, so falling is damped too); after every step a body slower
// than 0.1 m/s is stopped. The keys and the axis are read once per step, so a frame with
// several steps turns the body several times with the same mouse motion, and frozen physics
// neither steers nor turns it. Without a Body it logs one error and does nothing.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Rigidbody;
}

namespace Varnholt::Strideon::Gameplay::Controls {

class Puppeteer : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Puppeteer")

  engine::Ref<engine::Rigidbody> Body;
  // This step's input direction in the body's local axes (x right, z forward).
  engine::Vec3 Movement{0.0f};
  float MovementSpeed = 2.0f;

  void PrePhysicsStep(float dt);
  void PostPhysicsStep(float dt);

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The body, or none after one error.
  engine::Rigidbody* Driven();
  bool reported_ = false;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
