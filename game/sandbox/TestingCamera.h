#pragma once
// A developer's camera mover, once per frame on the clock's OnUpdate. Follow mode (the
// default): the object glides toward Zoom metres behind Target along its own viewing
// direction, plus Offset, covering the fraction dt (clamped to 1) of the way each frame.
// Free fly: W/S, A/D, Space/left Control fly it along its own axes at 5 m/s per axis (not
// normalised), twice that with left Shift. It never turns the object. Follow mode without a
// Target logs one error and leaves the object where it is.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Transform;
}

namespace Varnholt::Testing {

class TestingCamera : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TestingCamera")

  engine::Ref<engine::Transform> Target;
  engine::Vec3 Offset{0.0f};
  float Zoom = 0.0f;
  bool OrbitCamera = true;

  void ClockUpdate();

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool reported_ = false;
};

}  // namespace Varnholt::Testing
