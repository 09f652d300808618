#pragma once
// The main menu's camera: each frame it moves a fraction of the way (the frame time,
// clamped to 0..1) toward a point Zoom metres back along its own view axis from its target,
// shifted by Offset, without ever turning, so the view glides after the self-walking puppet.
// The menu's screen transitions change Offset. Without a target it stays where it is.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Gameplay {

class MenuCamera : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("MenuCamera")

  engine::Ref<engine::Transform> Target;
  // World space, added to the goal.
  engine::Vec3 Offset{0.0f};
  float Zoom = 0.0f;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // The per-frame handler: Follow with the frame time.
  void ClockUpdate();
  // One frame's move toward the goal for a frame of `frameTime` seconds.
  void Follow(float frameTime);
  // Where the camera is heading: the target's position, Zoom back along the view axis, + Offset.
  engine::Vec3 Goal() const;
};

}  // namespace Varnholt::Strideon::Gameplay
