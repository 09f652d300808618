/*
 * Steers the puppet: actions, touch joysticks and a single walk button fill one input vector per
 * foot, and each physics step turns these into IK targets for feet and hands and a corrective spin
 * for the body. Awake binds the handlers and records the load pose; ResetAgent then returns to
 * that pose, stops physics and arms a start trigger, which the first input uses to set things
 * going. Foot contacts keep the grounded flags that choose between the step's two balance
 * branches. Torso, finish and disqualification contacts end the attempt, through the task manager
 * where there is one. Handlers added in Awake stay until OnDestroy, while the physics step is
 * bound only between OnEnable and OnDisable.
 */
#include "game/puppet/GameAgentLocomotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/Clock.h"
#include "game/input/FeetController.h"
#include "game/input/FeetTouchJoystickSquare.h"
#include "game/input/InputControllers.h"
#include "game/input/TouchButton.h"
#include "game/modes/TimeAttackManager.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetColors.h"
#include "game/puppet/PuppetPoseControl.h"
#include "game/tasks/TaskManager.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::GameAgentLocomotion, "GameAgentLocomotion");

namespace Varnholt::Strideon::Gameplay {

using engine::Quat;
using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
using Managers::TaskManager;
using Managers::TimeAttackManager;
using Physics::BodyPart;
namespace math = engine::math;

namespace {

// For references the puppet can't work without: an unset one throws an error that names it.
// Optional references are read with Get() and tested for null instead.
template <class T>
T& Need(const engine::Ref<T>& ref, const char* what) {
  T* p = ref.Get();
  if (!p) throw engine::Error(std::string("GameAgentLocomotion: ") + what + " is not set");
  return *p;
}

// One NaN or infinite component is enough to fail; EndAttemptIfLost uses this to find bodies whose
// state can't be simulated further.
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z); }

// A case-sensitive search in the name: "UpperLeg_L" is a leg, while a foot whose name lacks the
// word "Leg" counts as not one.
bool IsNotLeg(const BodyPart& part) { return part.Name.find("Leg") == std::string::npos; }

void SetGamepadLightBar(Vec4 color) {
  engine::Gamepad* pad = engine::InputSystem::Get().CurrentGamepad();
  if (pad && pad->IsDualShock()) pad->SetLightBarColor(color);
}

}  // namespace

void GameAgentLocomotion::Visit(engine::FieldVisitor& v) {
  v.Field("Character", Character);
  v.Field("Hips", Hips);
  v.Field("Chest", Chest);
  v.Field("Spine", Spine);
  v.Field("Head", Head);
  v.Field("Orientation", Orientation);
  v.Field("LeftJoystick", LeftJoystick);
  v.Field("RightJoystick", RightJoystick);
  v.Field("WalkSingleButton", WalkSingleButton);
  v.Field("Grounded", Grounded);
  v.Field("GroundLayers", GroundLayers);
  v.Field("UpdateOrientation", UpdateOrientation);
  v.Field("FinishLayer", FinishLayer);
  v.Field("DisqualificationLayer", DisqualificationLayer);
  v.Field("LeftFoot", LeftFoot);
  v.Field("RightFoot", RightFoot);
  v.Field("Failed", Failed);
  v.Field("RightLegGuide", RightLegGuide);
  v.Field("LeftLegGuide", LeftLegGuide);
  v.Field("RightArmGuide", RightArmGuide);
  v.Field("LeftArmGuide", LeftArmGuide);
  v.Field("CameraOrientation", CameraOrientation);
  v.Field("ControlsOrientation", ControlsOrientation);
  v.Field("FakeGI", FakeGI);
  v.Field("StartingLightColor", StartingLightColor);
  v.Field("AdjustmentForceMagnitude", AdjustmentForceMagnitude);
  v.Field("Finished", Finished);
  // Debug
  v.Field("feetPositionPlane", feetPositionPlane);
  v.Field("centerOfMassPlane", centerOfMassPlane);
  v.Field("adjustmentForce", adjustmentForce);
  v.Field("orientedRightFootInput", orientedRightFootInput);
  v.Field("orientedLeftFootInput", orientedLeftFootInput);
  v.Field("feetPosition", feetPosition);
  v.Field("feetDirection", feetDirection);
  v.Field("feetOffset", feetOffset);
  v.Field("feetAngle", feetAngle);
  v.Field("airTime", airTime);
  // Picks which of the two balance measures PrePhysicsStep uses when grounded; the debug fields
  // above are that step's working values.
  v.Field("useNewAdjustmentForce", useNewAdjustmentForce);
}

// ---- creation, enable, disable, destruction ----

void GameAgentLocomotion::Awake() {
  Gameplay::Character& character = Need(Character, "Character");
  Physics::PuppetPoseControl& pose = Need(character.PoseControl, "Character.PoseControl");
  Physics::PuppetBodyParts& parts = Need(character.BodyParts, "Character.BodyParts");

  // Looked up once here; PrePhysicsStep moves the targets of these four on each step.
  rightHandIK = pose.IKList.Get("RightHand");
  leftHandIK = pose.IKList.Get("LeftHand");
  rightFootIK = pose.IKList.Get("RightFoot");
  leftFootIK = pose.IKList.Get("LeftFoot");

  // PrePhysicsStep calls UpdatePose itself, once the IK targets of that step are set.
  pose.AutoUpdatePose = false;
  parts.SetSelfCollisionEnabled(false);

  // The thighs must not pass through each other.
  BodyPart* upperLeft = parts.GetBodyPart("UpperLeg_L");
  // An exception to the switch-off above, so it comes after it: passing false to IgnoreCollision
  // lets each pair of thigh colliders collide again.
  BodyPart* upperRight = parts.GetBodyPart("UpperLeg_R");
  if (!upperLeft || !upperRight) throw engine::Error("GameAgentLocomotion: the puppet has no part UpperLeg_L or UpperLeg_R");
  for (auto& a : upperLeft->Colliders)
    for (auto& b : upperRight->Colliders)
      if (a && b) engine::Physics::IgnoreCollision(a.Get(), b.Get(), false);

  // Taken before ResetAgent runs, which restores from it. The same list later serves to reach the
  // parts for colours, for going limp and for the check for lost bodies.
  initialBodyState.clear();
  for (auto& part : parts.BodyParts) initialBodyState.push_back(BodyPartState::Of(Need(part, "a body part")));
  TakeTargetPoseSnapshot();

  feetControls = &Controls::InputControllers::GetController<Controls::FeetController>("FeetController");
  Controls::FeetActions feet = feetControls->FeetMap();
  feet.MoveLeftHorizontally().performed.Add(this, &GameAgentLocomotion::OnMoveLeftHorizontally);
  feet.MoveRightHorizontally().performed.Add(this, &GameAgentLocomotion::OnMoveRightHorizontally);
  feet.MoveLeftVertically().performed.Add(this, &GameAgentLocomotion::OnMoveLeftVertically);
  feet.MoveRightVertically().performed.Add(this, &GameAgentLocomotion::OnMoveRightVertically);
  feet.MoveLeftHorizontally().canceled.Add(this, &GameAgentLocomotion::OnMoveLeftHorizontallyCanceled);
  feet.MoveRightHorizontally().canceled.Add(this, &GameAgentLocomotion::OnMoveRightHorizontallyCanceled);
  feet.MoveLeftVertically().canceled.Add(this, &GameAgentLocomotion::OnMoveLeftVerticallyCanceled);
  feet.MoveRightVertically().canceled.Add(this, &GameAgentLocomotion::OnMoveRightVerticallyCanceled);
  // The step button needs its press and its release: the foot inputs hold between the two, and the
  // release changes sides.
  feet.SingleButtonStep().started.Add(this, &GameAgentLocomotion::OnStepStarted);
  feet.SingleButtonStep().canceled.Add(this, &GameAgentLocomotion::OnStepReleased);

  // The touch controls are optional, so a missing one is skipped. The feet and torso parts below
  // are required and throw.
  if (auto* j = LeftJoystick.Get()) {
    j->OnDrag.Add(this, &GameAgentLocomotion::OnLeftJoystickDrag);
    j->OnEnd.Add(this, &GameAgentLocomotion::OnLeftJoystickEnd);
  }
  if (auto* j = RightJoystick.Get()) {
    j->OnDrag.Add(this, &GameAgentLocomotion::OnRightJoystickDrag);
    j->OnEnd.Add(this, &GameAgentLocomotion::OnRightJoystickEnd);
  }
  if (auto* b = WalkSingleButton.Get()) {
    b->OnDown.Add(this, &GameAgentLocomotion::OnStepStartedButton);
    b->OnUp.Add(this, &GameAgentLocomotion::OnStepReleasedButton);
  }

  Need(RightFoot, "RightFoot").OnCollisionEntered.Add(this, &GameAgentLocomotion::OnRightFootEnter);
  RightFoot->OnCollisionExited.Add(this, &GameAgentLocomotion::OnRightFootExit);
  Need(LeftFoot, "LeftFoot").OnCollisionEntered.Add(this, &GameAgentLocomotion::OnLeftFootEnter);
  LeftFoot->OnCollisionExited.Add(this, &GameAgentLocomotion::OnLeftFootExit);
  for (auto* torso : {&Chest, &Spine, &Hips, &Head})
    Need(*torso, "a torso part").OnCollisionEntered.Add(this, &GameAgentLocomotion::OnTorsoCollision);
  // A torso part that is also in this list has two enter handlers: one for ground contact, one for
  // the finish and disqualification layers.
  for (auto& part : parts.BodyParts) {
    Need(part, "a body part").OnCollisionEntered.Add(this, &GameAgentLocomotion::OnBodyPartCollision);
    // Keeps its own list of what was bound, so that OnDestroy can unbind these parts without going
    // through the character.
    boundParts_.push_back(part);
  }
  bound_ = true;

  // Comes last, as it needs the snapshots to restore from and the controller to arm the start
  // trigger.
  ResetAgent();
}

void GameAgentLocomotion::OnEnable() {
  Systems::Clock::OnPrePhysics.Add(this, &GameAgentLocomotion::PrePhysicsStep);
  // The controller is null until Awake has fetched it.
  if (feetControls) feetControls->FeetMap().Enable();
}

void GameAgentLocomotion::OnDisable() {
  // A disabled puppet goes back to its load pose. The start trigger stays armed, since OnDestroy
  // is where pending subscriptions are taken off unused.
  RestoreInitialState();
  Systems::Clock::OnPrePhysics.Remove(this, &GameAgentLocomotion::PrePhysicsStep);
  if (feetControls && !feetControls->Disposed()) feetControls->FeetMap().Disable();
}

// The controller and the touch controls live on after this component: take off every
// handler it added, so that no later input calls into a destroyed object.
void GameAgentLocomotion::OnDestroy() {
  // Has to run before feetControls is cleared below, because it reaches the action events through
  // that pointer.
  DisarmStartTrigger();
  // The controller may have been disposed first, and then its actions must not be touched.
  if (feetControls && !feetControls->Disposed()) {
    Controls::FeetActions feet = feetControls->FeetMap();
    feet.MoveLeftHorizontally().performed.Remove(this, &GameAgentLocomotion::OnMoveLeftHorizontally);
    feet.MoveRightHorizontally().performed.Remove(this, &GameAgentLocomotion::OnMoveRightHorizontally);
    feet.MoveLeftVertically().performed.Remove(this, &GameAgentLocomotion::OnMoveLeftVertically);
    feet.MoveRightVertically().performed.Remove(this, &GameAgentLocomotion::OnMoveRightVertically);
    feet.MoveLeftHorizontally().canceled.Remove(this, &GameAgentLocomotion::OnMoveLeftHorizontallyCanceled);
    feet.MoveRightHorizontally().canceled.Remove(this, &GameAgentLocomotion::OnMoveRightHorizontallyCanceled);
    feet.MoveLeftVertically().canceled.Remove(this, &GameAgentLocomotion::OnMoveLeftVerticallyCanceled);
    feet.MoveRightVertically().canceled.Remove(this, &GameAgentLocomotion::OnMoveRightVerticallyCanceled);
    feet.SingleButtonStep().started.Remove(this, &GameAgentLocomotion::OnStepStarted);
    feet.SingleButtonStep().canceled.Remove(this, &GameAgentLocomotion::OnStepReleased);
  }
  feetControls = nullptr;
  if (auto* j = LeftJoystick.Get()) {
    j->OnDrag.Remove(this, &GameAgentLocomotion::OnLeftJoystickDrag);
    j->OnEnd.Remove(this, &GameAgentLocomotion::OnLeftJoystickEnd);
  }
  if (auto* j = RightJoystick.Get()) {
    j->OnDrag.Remove(this, &GameAgentLocomotion::OnRightJoystickDrag);
    j->OnEnd.Remove(this, &GameAgentLocomotion::OnRightJoystickEnd);
  }
  if (auto* b = WalkSingleButton.Get()) {
    b->OnDown.Remove(this, &GameAgentLocomotion::OnStepStartedButton);
    b->OnUp.Remove(this, &GameAgentLocomotion::OnStepReleasedButton);
  }
  if (bound_) {
    // Parts may already be gone at this point, so each is tested rather than required; throwing
    // here would leave the rest bound.
    if (auto* f = RightFoot.Get()) {
      f->OnCollisionEntered.Remove(this, &GameAgentLocomotion::OnRightFootEnter);
      f->OnCollisionExited.Remove(this, &GameAgentLocomotion::OnRightFootExit);
    }
    if (auto* f = LeftFoot.Get()) {
      f->OnCollisionEntered.Remove(this, &GameAgentLocomotion::OnLeftFootEnter);
      f->OnCollisionExited.Remove(this, &GameAgentLocomotion::OnLeftFootExit);
    }
    for (auto* torso : {&Chest, &Spine, &Hips, &Head})
      if (auto* t = torso->Get()) t->OnCollisionEntered.Remove(this, &GameAgentLocomotion::OnTorsoCollision);
    for (auto& part : boundParts_)
      if (auto* p = part.Get()) p->OnCollisionEntered.Remove(this, &GameAgentLocomotion::OnBodyPartCollision);
  }
  boundParts_.clear();
  bound_ = false;
}

// ---- foot inputs ----

void GameAgentLocomotion::OnMoveLeftHorizontally(const Context& c) {
  // The stick's two axes fill x and y, with y negated: a stick at (0.5, 1) gives x 0.5 and y -1.
  // The lift in z belongs to the vertical action and is left alone.
  Vec2 v = c.ReadValue<Vec2>();
  leftFootInput.x = v.x;
  leftFootInput.y = -v.y;
}
void GameAgentLocomotion::OnMoveRightHorizontally(const Context& c) {
  Vec2 v = c.ReadValue<Vec2>();
  rightFootInput.x = v.x;
  rightFootInput.y = -v.y;
}
void GameAgentLocomotion::OnMoveLeftVertically(const Context& c) { leftFootInput.z = c.ReadValue<float>(); }
void GameAgentLocomotion::OnMoveRightVertically(const Context& c) { rightFootInput.z = c.ReadValue<float>(); }
// Clears only the axes its own action wrote, so that a lift still held in z survives letting go of
// the stick.
void GameAgentLocomotion::OnMoveLeftHorizontallyCanceled(const Context&) { leftFootInput.x = leftFootInput.y = 0.0f; }
void GameAgentLocomotion::OnMoveRightHorizontallyCanceled(const Context&) { rightFootInput.x = rightFootInput.y = 0.0f; }
void GameAgentLocomotion::OnMoveLeftVerticallyCanceled(const Context&) { leftFootInput.z = 0.0f; }
void GameAgentLocomotion::OnMoveRightVerticallyCanceled(const Context&) { rightFootInput.z = 0.0f; }

// One button walks by giving one foot the step input and the other the push input. Both vectors
// are overwritten whole, including what a stick had set.
void GameAgentLocomotion::StepStarted() {
  if (stepLeftNext) {
    leftFootInput = kStepFootInput;
    rightFootInput = kPushFootInput;
  } else {
    leftFootInput = kPushFootInput;
    rightFootInput = kStepFootInput;
  }
}
void GameAgentLocomotion::StepReleased() {
  // Sides change on release and not on press: a press with stepLeftNext set steps with the left
  // foot for as long as it is held, and the next press steps with the right.
  stepLeftNext = !stepLeftNext;
  leftFootInput = Vec3(0.0f);
  rightFootInput = Vec3(0.0f);
}
void GameAgentLocomotion::OnStepStarted(const Context&) { StepStarted(); }
// The touch button's events carry no context, so they need their own handlers beside those for the
// action.
void GameAgentLocomotion::OnStepStartedButton() { StepStarted(); }
void GameAgentLocomotion::OnStepReleased(const Context&) { StepReleased(); }
void GameAgentLocomotion::OnStepReleasedButton() { StepReleased(); }

// A touch joystick gives the horizontal push and the lift; the push's depth stays as the
// stick left it.
void GameAgentLocomotion::OnLeftJoystickDrag(Vec2 v) {
  leftFootInput.x = v.x;
  leftFootInput.z = v.y;
}
void GameAgentLocomotion::OnRightJoystickDrag(Vec2 v) {
  rightFootInput.x = v.x;
  rightFootInput.z = v.y;
}
// Letting go clears all three axes, including the y that dragging doesn't write.
void GameAgentLocomotion::OnLeftJoystickEnd() { leftFootInput = Vec3(0.0f); }
void GameAgentLocomotion::OnRightJoystickEnd() { rightFootInput = Vec3(0.0f); }

// ---- contacts ----

bool GameAgentLocomotion::IsGround(const engine::Collision& c) const {
  engine::Collider* other = c.collider.Get();
  // The other collider may no longer exist; such a contact doesn't count as ground.
  if (!other) return false;
  int layer = other->GetGameObject().Layer();
  // GroundLayers is a bit mask: layer 8 is tested against bit 256, so a mask of 256 accepts layer
  // 8 alone.
  return (GroundLayers & (1 << layer)) != 0;
}

void GameAgentLocomotion::OnRightFootEnter(const engine::Collision& c, BodyPart&) {
  if (!IsGround(c)) return;
  rightFootGrounded = true;
  Grounded = true;
}
void GameAgentLocomotion::OnRightFootExit(const engine::Collision& c, BodyPart&) {
  if (!IsGround(c)) return;
  rightFootGrounded = false;
  // Falls back to the other foot's flag, so the puppet stays grounded while that foot still
  // stands.
  Grounded = leftFootGrounded;
}
void GameAgentLocomotion::OnLeftFootEnter(const engine::Collision& c, BodyPart&) {
  if (!IsGround(c)) return;
  leftFootGrounded = true;
  Grounded = true;
}
void GameAgentLocomotion::OnLeftFootExit(const engine::Collision& c, BodyPart&) {
  if (!IsGround(c)) return;
  leftFootGrounded = false;
  Grounded = rightFootGrounded;
}

// Without a task manager in the scene the puppet itself fails or finishes, as the
// manager's termination and pass would have it do.
void GameAgentLocomotion::OnTorsoCollision(const engine::Collision& c, BodyPart&) {
  // The torso may touch other things without harm; ground contact is what ends the attempt.
  if (!IsGround(c)) return;
  if (TaskManager* tm = TaskManager::Instance())
    tm->Terminate();
  else
    Fail();
}

void GameAgentLocomotion::OnBodyPartCollision(const engine::Collision& c, BodyPart&) {
  engine::Collider* other = c.collider.Get();
  if (!other) return;
  int layer = other->GetGameObject().Layer();
  // FinishLayer and DisqualificationLayer are plain layer numbers compared directly, unlike the
  // mask in GroundLayers.
  if (layer == FinishLayer) {
    if (TaskManager* tm = TaskManager::Instance())
      tm->Pass();
    else
      Finish();
  }
  if (layer == DisqualificationLayer) {
    if (TaskManager* tm = TaskManager::Instance())
      tm->Terminate();
    else
      Fail();
  }
}

// ---- reset, start trigger, fail, finish ----

void GameAgentLocomotion::PausePhysics() { Systems::Clock::AutoSimulatePhysics = false; }
// The switch is static on the clock and not kept per puppet: ResetAgent turns it off, and the
// first input turns it on again through UseStartTrigger.
void GameAgentLocomotion::ResumePhysics() { Systems::Clock::AutoSimulatePhysics = true; }

void GameAgentLocomotion::TakeTargetPoseSnapshot() {
  initialTargetPose_.clear();
  Gameplay::Character* character = Character.Get();
  Physics::PuppetPoseControl* pose = character ? character->PoseControl.Get() : nullptr;
  engine::Transform* root = pose ? pose->TargetPoseRoot.Get() : nullptr;
  // Without a root the list stays empty, and RestoreTargetPose then has nothing to do.
  if (!root) return;
  // The root is stored in world space and every bone below it in local space; RestoreTargetPose
  // relies on entry 0 being the root. The loop below appends to the list it walks, which is why it
  // goes by index and reads the size afresh each round.
  initialTargetPose_.push_back({root, root->Position(), root->Rotation()});
  // Breadth first, so that a parent is restored before its children.
  for (size_t i = 0; i < initialTargetPose_.size(); ++i)
    for (engine::Transform* child : initialTargetPose_[i].Bone->Children())
      initialTargetPose_.push_back({child, child->LocalPosition(), child->LocalRotation()});
}

// The bones' world poses written from the body snapshot only hold under a root that stands
// where it stood at load; the root follows the hips, so the whole skeleton goes back.
void GameAgentLocomotion::RestoreTargetPose() {
  for (size_t i = 0; i < initialTargetPose_.size(); ++i) {
    engine::Transform* bone = initialTargetPose_[i].Bone.Get();
    // A bone destroyed since the snapshot is passed over; the others still go back.
    if (!bone) continue;
    if (i == 0)
      bone->SetPositionAndRotation(initialTargetPose_[i].Position, initialTargetPose_[i].Rotation);
    else {
      bone->SetLocalPosition(initialTargetPose_[i].Position);
      bone->SetLocalRotation(initialTargetPose_[i].Rotation);
    }
  }
}

void GameAgentLocomotion::RestoreInitialState() {
  // Empty until Awake has taken the snapshot, so an earlier call changes nothing.
  if (initialBodyState.empty()) return;
  for (const BodyPartState& s : initialBodyState) s.Restore();
  RestoreTargetPose();
  // The facing frame is derived from the hips, so it follows once they are back in place; before
  // that it would take its position and yaw from where the puppet fell.
  if (engine::Transform* o = Orientation.Get()) {
    if (BodyPart* hips = Hips.Get()) {
      o->SetPosition(hips->TransformPosition());
      if (UpdateOrientation) TurnOrientation();
    }
  }
}

void GameAgentLocomotion::ResetAgent() {
  // The pose goes back before anything else, so the puppet already stands at its start when
  // physics is paused and the trigger armed.
  RestoreInitialState();
  lostLogged_ = false;
  PausePhysics();
  ArmStartTrigger();
  // Gives the joints the forces GoLimp took from them. It also empties the saved list, without
  // which the next GoLimp would return at once.
  RestoreStrength();
  // Both flags are cleared, since either one set makes Fail and Finish do nothing.
  Failed = false;
  Finished = false;
  for (const BodyPartState& s : initialBodyState)
    if (BodyPart* part = s.Part.Get()) {
      for (auto& visual : part->Renderers) {
        // Takes the smaller count, so neither list is overrun: with 3 materials and 2 recorded
        // colours, the first 2 are set.
        int n = std::min(MaterialCount(visual.Renderer.Get()), static_cast<int>(visual.StartingColors.size()));
        for (int k = 0; k < n; ++k) SetMaterialColor(visual.Renderer.Get(), k, visual.StartingColors[k]);
      }
    }
  SetLightColor(FakeGI.Get(), StartingLightColor);
  SetGamepadLightBar(kResetLightBarColor);
}

void GameAgentLocomotion::ArmStartTrigger() {
  // Without a controller nothing is armed, not even the touch controls, and the count stays as it
  // was.
  if (!feetControls) return;
  Controls::FeetActions feet = feetControls->FeetMap();
  feet.MoveLeftHorizontally().started.Add(this, &GameAgentLocomotion::OnFirstInputAction);
  feet.MoveLeftVertically().started.Add(this, &GameAgentLocomotion::OnFirstInputAction);
  feet.MoveRightHorizontally().started.Add(this, &GameAgentLocomotion::OnFirstInputAction);
  feet.MoveRightVertically().started.Add(this, &GameAgentLocomotion::OnFirstInputAction);
  feet.SingleButtonStep().started.Add(this, &GameAgentLocomotion::OnFirstInputAction);
  if (auto* j = LeftJoystick.Get()) j->OnBegin.Add(this, &GameAgentLocomotion::OnFirstInput);
  if (auto* j = RightJoystick.Get()) j->OnBegin.Add(this, &GameAgentLocomotion::OnFirstInput);
  if (auto* b = WalkSingleButton.Get()) b->OnDown.Add(this, &GameAgentLocomotion::OnFirstInput);
  // Counts one subscription on each source above. UseStartTrigger and DisarmStartTrigger take off
  // exactly one set per count, so a source added here has to be added in both of them and in
  // StartInputHeld.
  ++startTriggers_;
  WatchHeldInput(true);
}

// An action raises its start once, when its control leaves rest. A trigger armed while a
// control is already held (a key held down through the load, a stick held still from the
// first frame, the walk key held when a reload puts the puppet back) would never see that
// start, and the puppet would wait for good. So while the trigger is armed, a control held
// after an input update counts as the first input. The check runs after the update, not
// when the trigger arms: a reset arms it in the middle of a task's load, before the new task
// exists to be activated.
void GameAgentLocomotion::WatchHeldInput(bool on) {
  // However many times the trigger is armed, the update handler is added once, unlike the start
  // subscriptions, which pile up with each reset.
  if (on == watchingHeldInput_) return;
  watchingHeldInput_ = on;
  if (on)
    engine::InputSystem::Get().onAfterUpdate.Add(this, &GameAgentLocomotion::OnInputUpdated);
  else
    engine::InputSystem::Get().onAfterUpdate.Remove(this, &GameAgentLocomotion::OnInputUpdated);
}

bool GameAgentLocomotion::StartInputHeld() const {
  if (feetControls && !feetControls->Disposed()) {
    Controls::FeetActions feet = feetControls->FeetMap();
    if (feet.MoveLeftHorizontally().InProgress() || feet.MoveLeftVertically().InProgress() ||
        feet.MoveRightHorizontally().InProgress() || feet.MoveRightVertically().InProgress() ||
        feet.SingleButtonStep().InProgress())
      return true;
  }
  // The same touch sources as in ArmStartTrigger; one that isn't set counts as not held.
  for (const auto* j : {LeftJoystick.Get(), RightJoystick.Get()})
    if (j && j->TouchActive()) return true;
  const auto* b = WalkSingleButton.Get();
  return b && b->IsPressed;
}

void GameAgentLocomotion::OnInputUpdated() {
  // With no arming pending, the watch ends itself instead of running on each input update.
  if (startTriggers_ == 0) {
    WatchHeldInput(false);
    return;
  }
  if (StartInputHeld()) OnFirstInput();
}

// Each arming added one subscription per source, and each use takes one off. A handler
// taken off while its event is being raised does not run any more, so the first
// subscription to run does the work of every arming still pending: after two resets
// without input, one input resumes physics and activates the task twice, and leaves no
// subscription behind.
void GameAgentLocomotion::OnFirstInput() {
  // The count is copied first, so the loop runs at most as many rounds as there were armings when
  // it began, even if activating the task were to arm another.
  for (int pending = startTriggers_; pending > 0; --pending) {
    // During a time attack that isn't playing yet, the input is ignored and the count stays, so a
    // later input, or one still held at the next update, tries again.
    if (TimeAttackManager::TimeAttackModeActive && !TimeAttackManager::Playing) return;  // stays armed
    UseStartTrigger();
  }
}

void GameAgentLocomotion::OnFirstInputAction(const Context&) { OnFirstInput(); }

void GameAgentLocomotion::UseStartTrigger() {
  ResumePhysics();
  // Without a task manager the input just sets physics running.
  if (TaskManager* tm = TaskManager::Instance()) tm->Activate();
  if (feetControls && !feetControls->Disposed()) {
    Controls::FeetActions feet = feetControls->FeetMap();
    feet.MoveLeftHorizontally().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
    feet.MoveLeftVertically().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
    feet.MoveRightHorizontally().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
    feet.MoveRightVertically().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
    feet.SingleButtonStep().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
  }
  if (auto* j = LeftJoystick.Get()) j->OnBegin.Remove(this, &GameAgentLocomotion::OnFirstInput);
  if (auto* j = RightJoystick.Get()) j->OnBegin.Remove(this, &GameAgentLocomotion::OnFirstInput);
  if (auto* b = WalkSingleButton.Get()) b->OnDown.Remove(this, &GameAgentLocomotion::OnFirstInput);
  // The count goes down together with the one set of subscriptions removed above; the test keeps
  // it from falling below zero.
  if (startTriggers_ > 0) --startTriggers_;
  // The watch for held controls is shared by all armings, so it ends with the last of them.
  if (startTriggers_ == 0) WatchHeldInput(false);
}

// Takes off every pending subscription without using it.
void GameAgentLocomotion::DisarmStartTrigger() {
  // Each round takes off one set, so after two resets without input it runs twice. Physics stays
  // paused and no task is activated.
  while (startTriggers_ > 0) {
    if (feetControls && !feetControls->Disposed()) {
      Controls::FeetActions feet = feetControls->FeetMap();
      feet.MoveLeftHorizontally().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
      feet.MoveLeftVertically().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
      feet.MoveRightHorizontally().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
      feet.MoveRightVertically().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
      feet.SingleButtonStep().started.Remove(this, &GameAgentLocomotion::OnFirstInputAction);
    }
    if (auto* j = LeftJoystick.Get()) j->OnBegin.Remove(this, &GameAgentLocomotion::OnFirstInput);
    if (auto* j = RightJoystick.Get()) j->OnBegin.Remove(this, &GameAgentLocomotion::OnFirstInput);
    if (auto* b = WalkSingleButton.Get()) b->OnDown.Remove(this, &GameAgentLocomotion::OnFirstInput);
    --startTriggers_;
  }
  WatchHeldInput(false);
}

// Paints every material of each recorded part; ResetAgent brings back the starting colours.
void GameAgentLocomotion::Colorize(Vec4 color) {
  for (const BodyPartState& s : initialBodyState)
    if (BodyPart* part = s.Part.Get())
      for (auto& visual : part->Renderers) SetAllMaterialColors(visual.Renderer.Get(), color);
}

void GameAgentLocomotion::Fail() {
  // The first result stands: a finished puppet can't fail afterwards, nor a failed one finish,
  // until ResetAgent clears both flags. This also absorbs the repeated contacts of a body lying on
  // the ground.
  if (Failed || Finished) return;
  Failed = true;
  GoLimp();
  Colorize(kFailColor);
  SetLightColor(FakeGI.Get(), kFailLightColor);
  // Raised last, so that listeners find the puppet already marked as failed, limp and coloured.
  OnFell.RaiseUnguarded(*this);
}

void GameAgentLocomotion::GoLimp() {
  // Already limp: a second pass would record kLimpStrength as the force to restore, and the puppet
  // would stay weak after a reset.
  if (!strengths_.empty()) return;
  for (const BodyPartState& s : initialBodyState) {
    BodyPart* part = s.Part.Get();
    auto* joint = part ? part->GetComponent<engine::ConfigurableJoint>() : nullptr;
    if (!joint) continue;
    // The drive is a copy, so it has to be written back to take effect. Just its maximum force
    // changes; the rest of the drive stays as it was.
    engine::JointDrive d = joint->SlerpDrive();
    strengths_.push_back({engine::Ref<engine::ConfigurableJoint>(joint), d.MaximumForce});
    d.MaximumForce = kLimpStrength;
    joint->SetSlerpDrive(d);
  }
}

void GameAgentLocomotion::RestoreStrength() {
  for (const JointStrength& s : strengths_)
    if (engine::ConfigurableJoint* joint = s.Joint.Get()) {
      engine::JointDrive d = joint->SlerpDrive();
      d.MaximumForce = s.MaximumForce;
      joint->SetSlerpDrive(d);
    }
  // An empty list is what tells GoLimp that the joints have their full strength.
  strengths_.clear();
}

// Unlike Fail, this leaves the joints their strength and raises no event. PrePhysicsStep stops
// early for Failed alone, so a finished puppet still answers to input.
void GameAgentLocomotion::Finish() {
  if (Finished || Failed) return;
  Finished = true;
  Colorize(kFinishColor);
  SetLightColor(FakeGI.Get(), kFinishLightColor);
  SetGamepadLightBar(kFinishLightBarColor);
}

// ---- the physics step ----

// The facing frame keeps only the hips' heading: its forward looks from the hips along
// their negative up axis, read as a yaw. When that axis is vertical (the puppet lies flat
// on its front or back) it has no heading, and the frame keeps the last yaw.
void GameAgentLocomotion::TurnOrientation() {
  engine::Transform& o = Need(Orientation, "Orientation");
  Vec3 look = -Need(Hips, "Hips").GetTransform().Up();
  float horizontal = std::sqrt(look.x * look.x + look.z * look.z);
  // The yaw is measured from the z axis towards x: a look of (1, 0, 0) gives 90 degrees and (0, 0,
  // 1) gives 0. A NaN or infinite length fails the test too, so facingYaw_ keeps its last good
  // value.
  if (horizontal > 1e-6f && std::isfinite(horizontal)) facingYaw_ = std::atan2(look.x, look.z) * math::kRad2Deg;
  // Pitch and roll are fixed and just the yaw varies: a facing yaw of 90 gives the angles (-90,
  // 180, -90).
  o.SetEulerAngles(Vec3(-90.0f, facingYaw_ + 90.0f, -90.0f));
}

// Ends in failure by the same route as a torso contact: through the task manager if there is one,
// otherwise directly.
void GameAgentLocomotion::EndAttempt() {
  if (TaskManager* tm = TaskManager::Instance())
    tm->Terminate();
  else
    Fail();
}

// Returns true when a body's state is no longer finite, which makes PrePhysicsStep skip the step.
// A fall below the kill height ends the attempt too, but returns false, and the step goes on.
bool GameAgentLocomotion::EndAttemptIfLost() {
  bool fellOff = false;
  for (const BodyPartState& s : initialBodyState) {
    BodyPart* part = s.Part.Get();
    // Severed parts are left out, so a limb that has come off can fall away without ending the
    // attempt.
    engine::Rigidbody* rb = part && !part->Severed ? part->Body.Get() : nullptr;
    if (!rb) continue;
    const Vec3 x = rb->Position();
    if (!Finite(x) || !Finite(rb->Rotation()) || !Finite(rb->Velocity()) || !Finite(rb->AngularVelocity())) {
      if (!lostLogged_)
        engine::Log::Warning("The puppet's part " + part->Name + " left the numbers; the attempt ends");
      // Limits the warning to one per attempt; ResetAgent allows it again.
      lostLogged_ = true;
      EndAttempt();
      // Puts every recorded body back on its load pose, so the loop needn't look at the remaining
      // parts.
      RestoreInitialState();
      return true;
    }
    // Noted rather than acted on at once, so that the parts after this one are still checked for
    // values that aren't finite.
    if (x.y < engine::Physics::KillHeight) fellOff = true;
  }
  if (fellOff) EndAttempt();  // once ended, a repeat changes nothing
  return false;
}

void GameAgentLocomotion::PrePhysicsStep(float dt) {
  // Comes first, because everything below computes with the hips' pose and would spread a NaN into
  // the guides and targets.
  if (EndAttemptIfLost()) return;
  BodyPart& hips = Need(Hips, "Hips");
  engine::Transform& orientation = Need(Orientation, "Orientation");

  // Facing frame.
  orientation.SetPosition(hips.BodyPosition());
  // The hips' forward axis stands for the direction of the spine: it is compared with the vertical
  // here and turned against gravity in the grounded branch.
  const Vec3 forward = hips.GetTransform().Forward();
  if (UpdateOrientation) {
    TurnOrientation();
    // Controls flip: with the spine below the horizon the controls turn by half a turn and
    // mirror in depth, so the sticks keep their screen meaning for an upside-down puppet.
    engine::Transform& controls = Need(ControlsOrientation, "ControlsOrientation");
    // The dot product with up changes sign at the horizon; a level spine, at exactly 0, still
    // counts as upright.
    bool upright = glm::dot(math::kUp, forward) >= 0.0f;
    Vec3 e = controls.LocalEulerAngles();
    // Writes the y angle alone and passes the other two through, as the scale below does with z,
    // so what the scene set on those axes is kept.
    controls.SetLocalEulerAngles(Vec3(e.x, upright ? 0.0f : 180.0f, e.z));
    Vec3 s = controls.LocalScale();
    controls.SetLocalScale(Vec3(s.x, s.y, upright ? 1.0f : -1.0f));
  }

  // The facing frame and the controls were updated above, so they still follow a limp body.
  if (Failed) return;  // limp: the joints keep their last targets

  engine::Transform& rightLeg = Need(RightLegGuide, "RightLegGuide");
  engine::Transform& leftLeg = Need(LeftLegGuide, "LeftLegGuide");
  engine::Transform& rightArm = Need(RightArmGuide, "RightArmGuide");
  engine::Transform& leftArm = Need(LeftArmGuide, "LeftArmGuide");
  engine::Transform& camera = Need(CameraOrientation, "CameraOrientation");
  engine::Transform& controls = Need(ControlsOrientation, "ControlsOrientation");

  // Reads the guides before they are turned below, so each foot takes the rotation its guide had
  // at the end of the previous step.
  Need(leftFootIK.Effector, "the LeftFoot IK effector").SetRotation(leftLeg.Rotation());
  Need(rightFootIK.Effector, "the RightFoot IK effector").SetRotation(rightLeg.Rotation());

  // Takes the input from the camera's frame into the world and from there into the controls'
  // frame, which is where the flip set above comes into effect.
  const Vec3 oR = controls.InverseTransformVector(camera.TransformDirection(rightFootInput));
  const Vec3 oL = controls.InverseTransformVector(camera.TransformDirection(leftFootInput));
  orientedRightFootInput = oR;
  orientedLeftFootInput = oL;

  // Full input turns a leg guide by 60 degrees. The y input tilts it about its x axis and the x
  // input swings it about y with the sign reversed: x 0.5 gives -30 degrees.
  rightLeg.SetLocalEulerAngles(Vec3(oR.y * 60.0f, oR.x * -60.0f, 0.0f));
  leftLeg.SetLocalEulerAngles(Vec3(oL.y * 60.0f, oL.x * -60.0f, 0.0f));
  // The foot target lies on the guide's negative z axis: 1.3 from the guide with no lift, and 1 of
  // lift draws it in to 0.55.
  rightFootIK.SetTargetPosition(rightLeg.TransformPoint(Vec3(0.0f, 0.0f, oR.z * 0.75f - 1.3f)));
  leftFootIK.SetTargetPosition(leftLeg.TransformPoint(Vec3(0.0f, 0.0f, oL.z * 0.75f - 1.3f)));

  // How far each foot is pushed sideways and in depth, without the lift; the arms use it below.
  const float r = std::sqrt(oR.x * oR.x + oR.y * oR.y);
  const float l = std::sqrt(oL.x * oL.x + oL.y * oL.y);
  // Each arm follows the foot on its own side, but tilts against the leg: input (0, 1) turns the
  // leg guide by 60 degrees and the arm guide by (-0.3 - 1) * 40 = -52. The -0.3 share tilts the
  // arm the same way whatever the direction of the push.
  rightArm.SetLocalEulerAngles(Vec3((r * -0.3f - oR.y) * 40.0f, oR.x * 40.0f, 0.0f));
  leftArm.SetLocalEulerAngles(Vec3((l * -0.3f - oL.y) * 40.0f, oL.x * 40.0f, 0.0f));
  // The hand stays almost at a fixed reach: 1.1 at rest and 1.0 once the push is 0.1 or more.
  rightHandIK.SetTargetPosition(rightArm.TransformPoint(Vec3(0.0f, 0.0f, std::min(r, 0.1f) - 1.1f)));
  leftHandIK.SetTargetPosition(leftArm.TransformPoint(Vec3(0.0f, 0.0f, std::min(l, 0.1f) - 1.1f)));

  Gameplay::Character& character = Need(Character, "Character");
  Physics::PuppetBodyParts& parts = Need(character.BodyParts, "Character.BodyParts");

  // On the first step after leaving the ground airTime is 0, so the spin is multiplied by 0. At
  // 0.08 s the factor is 0.6, and from about 0.133 s on it is 1 and the spin is left alone.
  if (!Grounded) {
    // Airborne: the spin is cut at once and the damping fades out over 1 / 7.5 s.
    const float k = math::Clamp01(7.5f * airTime);
    for (auto& ref : parts.BodyParts)
      if (BodyPart* part = ref.Get())
        if (engine::Rigidbody* rb = part->Body.Get()) rb->SetAngularVelocity(rb->AngularVelocity() * k);
    // Added after use, so that the first airborne step sees 0.
    airTime += dt;
  } else {
    // Grounded: turn the torso against gravity, less so the farther the feet are from
    // under the centre of mass; the yaw is only damped.
    const Vec3 gravity = engine::Physics::Gravity();
    // The turn that would bring the spine upright. Its x, y and z are the axis scaled by the sine
    // of half the angle, so they vanish when the puppet already stands straight.
    const Quat q = math::FromToRotation(forward, -math::SafeNormalize(gravity));

    Vec3 sum(0.0f);
    if (leftFootGrounded) sum += Need(LeftFoot, "LeftFoot").BodyPosition();
    if (rightFootGrounded) sum += Need(RightFoot, "RightFoot").BodyPosition();
    // The midpoint with both feet down, otherwise the one foot that stands.
    const Vec3 feet = sum / ((leftFootGrounded && rightFootGrounded) ? 2.0f : 1.0f);

    float k;
    if (!useNewAdjustmentForce) {
      // Both points are flattened onto the ground plane, so this measure ignores how high the
      // centre of mass is.
      feetPositionPlane = Vec3(feet.x, 0.0f, feet.z);
      centerOfMassPlane = Vec3(parts.CenterOfMass.x, 0.0f, parts.CenterOfMass.z);
      const Vec3 d = feetPositionPlane - centerOfMassPlane;
      // This is the squared distance, so k reaches 1 at 0.7, which is about 0.84 units between the
      // feet and the centre of mass.
      feetOffset = glm::dot(d, d);
      k = std::min(feetOffset / 0.7f, 1.0f);
    } else {
      feetPosition = feet;
      feetDirection = math::SafeNormalize(feet - parts.CenterOfMass);
      // The cosine between gravity and the line from the centre of mass to the feet: 1 with the
      // feet straight below. The clamp turns feet above the centre into 0, which squaring would
      // otherwise make look like feet below.
      const float c = math::Clamp01(glm::dot(math::SafeNormalize(gravity), feetDirection));
      feetAngle = c * c;
      // Runs from 0 at a squared cosine of 1 up to 1 at 0.4 and below; 0.7 gives 0.5.
      k = math::Clamp01((feetAngle - 1.0f) / -0.6f);
    }

    // A k of 1 leaves no righting turn. A spine tilted by 60 degrees about x has q.x = 0.5, which
    // makes 75 at k = 0 and 37.5 at k = 0.5.
    adjustmentForce = Vec3(q.x, q.y, q.z) * 150.0f * (1.0f - k);
    const Vec3 w = Need(hips.Body, "the hips' rigid body").AngularVelocity();
    // The y part of the righting turn is replaced by one taken from the hips' own yaw rate. Small
    // rates count for even less: a rate of 0.05 is weighted by 0.5, and from 0.1 upwards the
    // weight is 1.
    adjustmentForce = Vec3(adjustmentForce.x * AdjustmentForceMagnitude,
                           -(w.y * std::min(std::abs(10.0f * w.y), 1.0f)) * AdjustmentForceMagnitude,
                           adjustmentForce.z * AdjustmentForceMagnitude);
    // Despite its name, the value is set as an angular velocity: it replaces the spin of each body
    // it reaches. Parts with "Leg" in their name are left out and keep their own spin.
    for (auto& ref : parts.BodyParts)
      if (BodyPart* part = ref.Get())
        if (IsNotLeg(*part))
          if (engine::Rigidbody* rb = part->Body.Get()) rb->SetAngularVelocity(adjustmentForce);
    // Time on the ground doesn't count, so the next take-off starts again with the full cut.
    airTime = 0.0f;
  }

  // Comes last, after the IK targets of this step are set. A failed puppet returned earlier and
  // doesn't get here.
  Need(character.PoseControl, "Character.PoseControl").UpdatePose();
}

}  // namespace Varnholt::Strideon::Gameplay
