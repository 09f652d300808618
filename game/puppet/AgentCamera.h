#pragma once
// The camera of the player's puppet: it stays Zoom metres behind its target point along
// its own forward axis, turns around the puppet while a turn action or turn button is
// held (90 degrees a second times Sensitivity, by the frame time), and on request turns
// to the puppet's facing yaw + 270 (+ 180 more for an upside-down puppet) - only while a
// run is playing. The turn happens in yaw only; pitch and roll stay as the scene set them.
//
// The camera controller lives for the process, so the align handler it is given is taken
// off again when the component is destroyed. Main thread only.
#include "engine/input/InputAction.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Gameplay::Controls {
class CameraController;
class TouchButton;
}  // namespace Varnholt::Strideon::Gameplay::Controls

namespace Varnholt::Strideon::Gameplay {

class Character;

class AgentCamera : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("AgentCamera")

  engine::Ref<Gameplay::Character> Agent;
  engine::Ref<engine::Transform> Target;
  // Distance from the target along the camera's backward axis (1 to 15).
  float Zoom = 0.0f;
  float Sensitivity = 0.0f;
  engine::Ref<Controls::TouchButton> RotateLeftButton, RotateRightButton, AlignCameraButton;

  static constexpr float kTurnRate = 90.0f;  // degrees per second at Sensitivity 1

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // The camera's position = the target's position - its forward axis x Zoom.
  void UpdateCameraPosition();
  // Turns the camera to the puppet's facing (only while a run is playing).
  void AlignCamera();
  // The per-frame handler: turning, then placing.
  void ClockUpdate();

 private:
  void AlignCameraAction(const engine::InputAction::CallbackContext& c);

  Controls::CameraController* cameraControls = nullptr;
};

}  // namespace Varnholt::Strideon::Gameplay
