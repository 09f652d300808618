#pragma once
// Turns the world's gravity about the z axis with the agent's progress along z: half a turn
// per GravityRotationLength metres of the centre of mass, (s sin a, s cos a, 0) with
// a = z pi / length and s = GravityStrength, before every physics step whether or not the
// attempt runs. Disabled (the task unloaded), it sets initialGravity.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Resources::Tasks {

class TaskSpiralGravity : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TaskSpiralGravity")
  float GravityStrength = -15.0f;
  float GravityRotationLength = 16.5f;
  engine::Vec3 initialGravity{0.0f, -15.0f, 0.0f};

  // The gravity for a centre of mass at `z`.
  engine::Vec3 GravityAt(float z) const;
  void RotateGravity(float dt);

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
