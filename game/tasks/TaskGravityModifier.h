#pragma once
// One task's own gravity: from its first frame it sets Gravity at every activation of an
// attempt; when destroyed it sets initialGravity, so the tasks after it never see the
// gravity of the one before. Disabling it changes nothing.
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Resources::Tasks {

class TaskGravityModifier : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TaskGravityModifier")
  engine::Vec3 Gravity{0.0f};
  engine::Vec3 initialGravity{0.0f, -15.0f, 0.0f};

  void ApplyGravity();

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
  void OnDestroy() override;

 private:
  bool subscribed_ = false;
};

}  // namespace Varnholt::Strideon::Resources::Tasks
