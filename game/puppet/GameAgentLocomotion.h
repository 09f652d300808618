#pragma once
// The controller of the player's puppet, next to its Character.
//
// At creation it binds the foot inputs once: the "Feet" actions (sticks or keys for each
// foot's horizontal direction, triggers or shift for its lift, the walk button), the two
// optional touch joysticks and the optional walk button; and the contacts of the feet
// (grounding), the torso (a ground contact terminates the run) and every part (the finish
// layer passes, the disqualification layer terminates). Then it resets: the puppet goes back
// to its start pose with physics frozen until the first input, which lets physics run and
// activates the task.
//
// Before each physics step (PrePhysicsStep) it turns the two foot inputs into leg and arm
// guide angles and IK targets, damps the spin while airborne or keeps the torso upright
// while a foot is grounded, and has the pose control solve the pose. A failed puppet gets
// no targets and no uprighting, so it goes limp and falls; a finished one keeps walking.
//
// Foot inputs are (x, y, z): x and y the horizontal push (-1..1 each) in the camera's
// frame, z the lift (0..1). The single walk button lifts one foot with (1, 0, 1) and pushes
// the other with (-0.8, 0, 0), alternating the feet at each release.
//
// The input controller and the touch controls outlive the component, so everything it
// added to them is taken off again when it is destroyed. Main thread only.
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/input/InputAction.h"
#include "engine/math/Math.h"
#include "engine/physics/Collision.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/core/Layers.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/BodyPartState.h"
#include "game/puppet/IK.h"

namespace Varnholt::Strideon::Gameplay::Controls {
class FeetController;
class FeetTouchJoystickSquare;
class TouchButton;
}  // namespace Varnholt::Strideon::Gameplay::Controls

namespace Varnholt::Strideon::Gameplay {

class Character;

class GameAgentLocomotion : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GameAgentLocomotion")
  using Context = engine::InputAction::CallbackContext;

  // The walk step: the stepping foot and the pushing foot.
  static constexpr engine::Vec3 kStepFootInput{1.0f, 0.0f, 1.0f};
  static constexpr engine::Vec3 kPushFootInput{-0.8f, 0.0f, 0.0f};
  static constexpr engine::Vec4 kFailColor{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr engine::Vec4 kFinishColor{0.3215686f, 0.8f, 0.3215686f, 1.0f};
  static constexpr engine::Vec4 kFailLightColor{1.0f, 0.0f, 0.0f, 1.0f};
  static constexpr engine::Vec4 kFinishLightColor{0.0f, 1.0f, 0.0f, 1.0f};
  static constexpr engine::Vec4 kResetLightBarColor{0.11f, 0.1f, 1.0f, 1.0f};
  static constexpr engine::Vec4 kFinishLightBarColor{0.05f, 1.0f, 0.05f, 1.0f};
  // The joints' drive strength while failed (their full strength holds the puppet up).
  static constexpr float kLimpStrength = 10.0f;

  // Scene settings.
  engine::Ref<Gameplay::Character> Character;
  engine::Ref<Physics::BodyPart> Hips, Chest, Spine, Head;
  engine::Ref<engine::Transform> Orientation;
  engine::Ref<Controls::FeetTouchJoystickSquare> LeftJoystick, RightJoystick;
  engine::Ref<Controls::TouchButton> WalkSingleButton;
  bool Grounded = false;
  int GroundLayers = 0;
  bool UpdateOrientation = true;
  int FinishLayer = Layers::Finish;
  int DisqualificationLayer = Layers::Disqualification;
  engine::Ref<Physics::BodyPart> LeftFoot, RightFoot;
  bool Failed = false;
  engine::Ref<engine::Transform> RightLegGuide, LeftLegGuide, RightArmGuide, LeftArmGuide;
  engine::Ref<engine::Transform> CameraOrientation, ControlsOrientation;
  // The scene light tinted on fail and finish (a light component).
  engine::Ref<engine::Component> FakeGI;
  engine::Vec4 StartingLightColor{1.0f};
  float AdjustmentForceMagnitude = 1.0f;
  bool Finished = false;

  // Values of the physics step, kept for inspection ("Debug").
  engine::Vec3 feetPositionPlane{0.0f};
  engine::Vec3 centerOfMassPlane{0.0f};
  engine::Vec3 adjustmentForce{0.0f};
  engine::Vec3 orientedRightFootInput{0.0f};
  engine::Vec3 orientedLeftFootInput{0.0f};
  engine::Vec3 feetPosition{0.0f};
  engine::Vec3 feetDirection{0.0f};
  float feetOffset = 0.0f;
  float feetAngle = 0.0f;
  float airTime = 0.0f;
  // Selects the uprighting variant that weighs the feet's direction under the centre of mass.
  bool useNewAdjustmentForce = false;

  // Raised by Fail, with this component.
  engine::Event<GameAgentLocomotion&> OnFell;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

  // Turns the puppet red and stops posing and balancing (once between two resets; not
  // after Finish).
  void Fail();
  // Start pose, physics frozen, the start trigger armed, flags and colours back.
  void ResetAgent();
  // Marks the run as passed and turns the puppet green (once; not after Fail).
  void Finish();

  // The physics step (before each world step, while enabled).
  void PrePhysicsStep(float dt);

  // Current state, for the camera, the run report and tests.
  engine::Vec3 LeftFootInput() const { return leftFootInput; }
  engine::Vec3 RightFootInput() const { return rightFootInput; }
  bool LeftFootGrounded() const { return leftFootGrounded; }
  bool RightFootGrounded() const { return rightFootGrounded; }
  bool StepLeftNext() const { return stepLeftNext; }
  // Armings of the start trigger not yet used by a first input.
  int PendingStartTriggers() const { return startTriggers_; }
  // The yaw of the facing frame last set (degrees).
  float FacingYaw() const { return facingYaw_; }

 private:
  // Input handlers.
  void OnMoveLeftHorizontally(const Context& c);
  void OnMoveRightHorizontally(const Context& c);
  void OnMoveLeftVertically(const Context& c);
  void OnMoveRightVertically(const Context& c);
  void OnMoveLeftHorizontallyCanceled(const Context& c);
  void OnMoveRightHorizontallyCanceled(const Context& c);
  void OnMoveLeftVerticallyCanceled(const Context& c);
  void OnMoveRightVerticallyCanceled(const Context& c);
  void OnStepStarted(const Context& c);
  void OnStepStartedButton();
  void OnStepReleased(const Context& c);
  void OnStepReleasedButton();
  void OnLeftJoystickDrag(engine::Vec2 v);
  void OnRightJoystickDrag(engine::Vec2 v);
  void OnLeftJoystickEnd();
  void OnRightJoystickEnd();
  void StepStarted();
  void StepReleased();

  // Contact handlers.
  void OnRightFootEnter(const engine::Collision& c, Physics::BodyPart& part);
  void OnRightFootExit(const engine::Collision& c, Physics::BodyPart& part);
  void OnLeftFootEnter(const engine::Collision& c, Physics::BodyPart& part);
  void OnLeftFootExit(const engine::Collision& c, Physics::BodyPart& part);
  void OnTorsoCollision(const engine::Collision& c, Physics::BodyPart& part);
  void OnBodyPartCollision(const engine::Collision& c, Physics::BodyPart& part);
  bool IsGround(const engine::Collision& c) const;

  void PausePhysics();
  void ResumePhysics();
  void RestoreInitialState();
  void ArmStartTrigger();
  void OnFirstInput();
  void OnFirstInputAction(const Context& c);
  // One use of the start trigger: resume, activate, drop one subscription per source.
  void UseStartTrigger();
  void DisarmStartTrigger();
  // While the trigger is armed, after every input update: a control already held counts
  // as the first input (see ArmStartTrigger).
  void OnInputUpdated();
  bool StartInputHeld() const;
  void WatchHeldInput(bool on);
  // Ends the attempt of a puppet that fell below the kill height, or whose bodies are no
  // longer finite (those are put back at once); true in the second case.
  bool EndAttemptIfLost();
  void EndAttempt();
  // Turns the facing frame with the hips' heading.
  void TurnOrientation();
  void Colorize(engine::Vec4 color);
  void RestoreColors();
  // A failed puppet's joints keep their targets but lose their strength, so it folds up
  // and its torso reaches the ground (held at full strength it could come to rest on its
  // knees and hands, and the attempt would never end); the reset gives the strength back.
  void GoLimp();
  void RestoreStrength();
  struct JointStrength {
    engine::Ref<engine::ConfigurableJoint> Joint;
    float MaximumForce = 0.0f;
  };
  std::vector<JointStrength> strengths_;

  Controls::FeetController* feetControls = nullptr;
  engine::Vec3 leftFootInput{0.0f};
  engine::Vec3 rightFootInput{0.0f};
  std::vector<BodyPartState> initialBodyState;
  // The target-pose skeleton as loaded: its root's world pose and every bone's local pose
  // beneath it, root first.
  struct TargetBoneState {
    engine::Ref<engine::Transform> Bone;
    engine::Vec3 Position{0.0f};
    engine::Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  };
  std::vector<TargetBoneState> initialTargetPose_;
  void TakeTargetPoseSnapshot();
  void RestoreTargetPose();
  bool rightFootGrounded = false;
  bool leftFootGrounded = false;
  bool stepLeftNext = false;
  Physics::IK rightHandIK, leftHandIK, rightFootIK, leftFootIK;

  int startTriggers_ = 0;
  bool watchingHeldInput_ = false;
  bool lostLogged_ = false;
  float facingYaw_ = 0.0f;
  bool bound_ = false;
  // The sources handlers were added to, kept so that they can be taken off again.
  std::vector<engine::Ref<Physics::BodyPart>> boundParts_;
};

}  // namespace Varnholt::Strideon::Gameplay
