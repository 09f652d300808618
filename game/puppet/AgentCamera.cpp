/*
 * Turns the camera and places it again on each Clock update, and lines it up with the puppet on
 * request. Awake finds the input controller and attaches the align handlers, OnEnable and
 * OnDisable switch the frame handler and the camera's action map, and OnDestroy takes off what
 * Awake added. The align action and the align button both end in AlignCamera, which writes only
 * the rotation; the position follows in the next ClockUpdate.
 */
#include "game/puppet/AgentCamera.h"

#include "engine/input/InputSystem.h"
#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "game/input/CameraController.h"
#include "game/input/InputControllers.h"
#include "game/input/TouchButton.h"
#include "game/modes/GameScreenManager.h"
#include "game/modes/TimeAttackManager.h"
#include "game/puppet/Character.h"
#include "game/puppet/GameAgentLocomotion.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::AgentCamera, "AgentCamera");

namespace Varnholt::Strideon::Gameplay {

using engine::Vec3;
namespace math = engine::math;

namespace {
// Turns an unset reference into an error that names it, so callers can use the result without a
// test.
template <class T>
T& Need(const engine::Ref<T>& ref, const char* what) {
  T* p = ref.Get();
  if (!p) throw engine::Error(std::string("AgentCamera: ") + what + " is not set");
  return *p;
}

// An unset button counts as not held, so the touch buttons are optional.
bool Pressed(const engine::Ref<Controls::TouchButton>& button) { return button && button->IsPressed; }

// Keeps the system cursor inside the game window (the input platform's window grab).
void ConfineCursor() { engine::InputSystem::Get().Platform().SetWindowGrab(true); }
}  // namespace

void AgentCamera::Visit(engine::FieldVisitor& v) {
  v.Field("Agent", Agent);
  v.Field("Target", Target);
  v.Field("Zoom", Zoom);
  v.Field("Sensitivity", Sensitivity);
  v.Field("RotateLeftButton", RotateLeftButton);
  v.Field("RotateRightButton", RotateRightButton);
  v.Field("AlignCameraButton", AlignCameraButton);
}

void AgentCamera::Awake() {
  cameraControls = &Controls::InputControllers::GetController<Controls::CameraController>("CameraController");
  cameraControls->CameraMap().AlignCamera().performed.Add(this, &AgentCamera::AlignCameraAction);
  if (auto* b = AlignCameraButton.Get()) b->OnClick.Add(this, &AgentCamera::AlignCamera);
}

void AgentCamera::OnEnable() {
  Systems::Clock::OnUpdate.Add(this, &AgentCamera::ClockUpdate);
  ConfineCursor();
  if (cameraControls) cameraControls->CameraMap().Enable();
}

void AgentCamera::OnDisable() {
  Systems::Clock::OnUpdate.Remove(this, &AgentCamera::ClockUpdate);
  // A controller that is already disposed is left alone, here and in OnDestroy.
  if (cameraControls && !cameraControls->Disposed()) cameraControls->CameraMap().Disable();
}

void AgentCamera::OnDestroy() {
  if (cameraControls && !cameraControls->Disposed())
    cameraControls->CameraMap().AlignCamera().performed.Remove(this, &AgentCamera::AlignCameraAction);
  cameraControls = nullptr;
  if (auto* b = AlignCameraButton.Get()) b->OnClick.Remove(this, &AgentCamera::AlignCamera);
}

void AgentCamera::UpdateCameraPosition() {
  engine::Transform& t = GetTransform();
  // With the target at (0, 1, 0), a forward axis of (0, 0, 1) and Zoom 5, the camera lands at (0,
  // 1, -5).
  t.SetPosition(Need(Target, "Target").Position() - t.Forward() * Zoom);
}

void AgentCamera::ClockUpdate() {
  engine::Transform& t = GetTransform();
  const float dt = engine::Time::DeltaTime();
  // Action and button held together still turn once. At Sensitivity 0.5 and a frame of 0.02 s the
  // step is 90 * 0.02 * 0.5 = 0.9 degrees. Left and right are tested separately, so holding both
  // cancels out.
  if ((cameraControls && cameraControls->CameraMap().RotateLeft().IsPressed()) || Pressed(RotateLeftButton)) {
    Vec3 e = t.EulerAngles();
    t.SetEulerAngles(Vec3(e.x, e.y + kTurnRate * dt * Sensitivity, e.z));
  }
  if ((cameraControls && cameraControls->CameraMap().RotateRight().IsPressed()) || Pressed(RotateRightButton)) {
    Vec3 e = t.EulerAngles();
    t.SetEulerAngles(Vec3(e.x, e.y - kTurnRate * dt * Sensitivity, e.z));
  }
  // Placing comes last because it uses the forward axis that the turns above have just changed.
  UpdateCameraPosition();
}

void AgentCamera::AlignCamera() {
  if (!Managers::GameScreenManager::Playing && !Managers::TimeAttackManager::Playing) return;
  GameAgentLocomotion& loco = Need(Need(Agent, "Agent").Locomotion, "Agent.Locomotion");
  const float yaw = Need(loco.Orientation, "the puppet's Orientation").EulerAngles().y;
  const Vec3 spine = Need(loco.Hips, "the puppet's Hips").GetTransform().Forward();
  // The hips' forward axis serves as the spine direction; pointing below the horizon means upside
  // down. A puppet yaw of 30 gives 300 when upright and 480, the same as 120, when upside down.
  const float flip = glm::dot(math::kUp, spine) < 0.0f ? 180.0f : 0.0f;
  engine::Transform& t = GetTransform();
  Vec3 e = t.EulerAngles();
  t.SetEulerAngles(Vec3(e.x, yaw + 270.0f + flip, e.z));
}

void AgentCamera::AlignCameraAction(const engine::InputAction::CallbackContext&) { AlignCamera(); }

}  // namespace Varnholt::Strideon::Gameplay
