#pragma once
// Puts a movable prop back at every task-manager reset: its local position and rotation as
// they were when the component started, and its rigid body (if any) stopped. A reset before
// the component has started finds no pose to restore and does nothing.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Resources::Tasks {

class TaskTransformReset : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TaskTransformReset")

  void Reset();

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool captured_ = false;
  engine::Vec3 initialLocalPosition_{0.0f};
  engine::Quat initialLocalRotation_{1.0f, 0.0f, 0.0f, 0.0f};
};

}  // namespace Varnholt::Strideon::Resources::Tasks
