#pragma once
// The menu's toy: a tap on the object that carries it (a screen-wide tap area of the menu
// canvas) throws a copy of the cube template from the menu camera along the tapped line of
// sight, and the look target that the menu puppet watches follows the newest cube, or the
// pointer at PlaneDistance in front of the camera while there is none.
//
// A press on the area stores its screen position; its release (wherever it happens)
// throws when it is less than 5 % of the screen height from the press. The copy starts at
// the camera with no rotation, switched on, at (u + 0.2 up) x Speed, u the unit ray
// through the release point. Older copies are left where they are: the toy never removes
// cubes. The look target moves every frame in the toy's own update, also while the clock
// is paused.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Camera;
class Rigidbody;
class Transform;
}  // namespace engine

namespace Varnholt::Strideon::Snippets {

class MenuAgentInteractions : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("MenuAgentInteractions")

  engine::Ref<engine::Rigidbody> Cube;
  engine::Ref<engine::Camera> Camera;
  float Speed = 20.0f;
  engine::Ref<engine::Transform> LookTarget;
  float PlaneDistance = 8.0f;

  unsigned HandledEvents() const override;
  void OnPointerDown(engine::PointerEventData& e) override;
  void OnPointerUp(engine::PointerEventData& e) override;
  void ThrowCube(const engine::PointerEventData& e);
  // After the frame's physics steps (the clock steps them in its update), so the target sits on
  // the cube as it is drawn.
  void LateUpdate() override;

  engine::Rigidbody* ThrownCube() const { return thrownCube.Get(); }

  void Visit(engine::FieldVisitor& v) override;

 private:
  engine::Vec2 pressPosition{0.0f};
  engine::Ref<engine::Rigidbody> thrownCube;
};

}  // namespace Varnholt::Strideon::Snippets
