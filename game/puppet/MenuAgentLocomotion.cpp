/*
 * Walks and balances a puppet without reading player input. The frame update moves the facing
 * frame to the hips and probes the ground; the physics step turns balance, foot contacts and the
 * walk vector into IK targets, then has the pose solved. Awake must succeed before anything else
 * works: it checks the references, records the start pose and attaches the contact handlers, and
 * inert_ carries the outcome to the later calls. A ground contact of the torso fails the walker,
 * which stops the physics step's work until a delayed routine restores the start pose. A second
 * routine throws cubes while Bully is set.
 */
#include "game/puppet/MenuAgentLocomotion.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Clock.h"
#include "game/core/DebugDraw.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetColors.h"
#include "game/puppet/PuppetPoseControl.h"
#include "game/puppet/SteppingGait.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::MenuAgentLocomotion, "MenuAgentLocomotion");

namespace Varnholt::Strideon::Gameplay {

using engine::Quat;
using engine::Vec3;
using engine::Vec4;
using Physics::BodyPart;
using Systems::Clock;
namespace math = engine::math;

namespace {

const Vec3 kDown{0.0f, -1.0f, 0.0f};

// Turns an empty reference into an engine::Error that names the field, since references present at
// creation may be gone by a later frame.
template <class T>
T& Need(const engine::Ref<T>& ref, const char* what) {
  T* p = ref.Get();
  if (!p) throw engine::Error(std::string("MenuAgentLocomotion: ") + what + " is not set");
  return *p;
}

engine::Rigidbody& BodyOf(BodyPart& part) {
  engine::Rigidbody* rb = part.Body.Get();
  if (!rb) throw engine::Error("MenuAgentLocomotion: the part '" + part.Name + "' has no rigid body");
  return *rb;
}

// Ignores vertical motion, so falling or bobbing does not count as speed: a velocity of (3, 5, 4)
// gives 5.
float HorizontalSpeed(Vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

// q and -q are one rotation, and the physics may hand back either sign.
float RotationSimilarity(Quat a, Quat b) { return std::abs(glm::dot(a, b)); }

// Does nothing without a current gamepad or with one that is not a DualShock.
void SetGamepadLightBar(Vec4 color) {
  engine::Gamepad* pad = engine::InputSystem::Get().CurrentGamepad();
  if (pad && pad->IsDualShock()) pad->SetLightBarColor(color);
}

}  // namespace

// Besides the scene settings this visits Failed, Stagger, Angle and GroundHeight, which the
// running walker overwrites.
void MenuAgentLocomotion::Visit(engine::FieldVisitor& v) {
  v.Field("Character", Character);
  v.Field("Hips", Hips);
  v.Field("Chest", Chest);
  v.Field("Spine", Spine);
  v.Field("Head", Head);
  v.Field("LeftFoot", LeftFoot);
  v.Field("RightFoot", RightFoot);
  v.Field("Orientation", Orientation);
  v.Field("GroundLayers", GroundLayers);
  v.Field("UpdateOrientation", UpdateOrientation);
  v.Field("PullHead", PullHead);
  v.Field("KeepFeetLevel", KeepFeetLevel);
  v.Field("WalkVector", WalkVector);
  v.Field("HeadTarget", HeadTarget);
  v.Field("LookTarget", LookTarget);
  v.Field("FakeGI", FakeGI);
  v.Field("StartingLightColor", StartingLightColor);
  v.Field("Cube", Cube);
  v.Field("Bully", Bully);
  v.Field("DrawGizmos", DrawGizmos);
  v.Field("Failed", Failed);
  v.Field("Stagger", Stagger);
  v.Field("Angle", Angle);
  v.Field("GroundHeight", GroundHeight);
}

// Names the first required reference that is empty, or returns null when all are set. The order
// matters: Character is tested before its members are reached, and the parts before their bodies.
// LookTarget, Cube and FakeGI are not required, so their absence does not make the walker inert.
const char* MenuAgentLocomotion::MissingReference() const {
  if (!Character) return "Character";
  if (!Character->PoseControl) return "Character.PoseControl";
  if (!Character->BodyParts) return "Character.BodyParts";
  if (!Hips) return "Hips";
  if (!Chest) return "Chest";
  if (!Spine) return "Spine";
  if (!Head) return "Head";
  if (!LeftFoot) return "LeftFoot";
  if (!RightFoot) return "RightFoot";
  for (const auto* part : {&Hips, &Chest, &Spine, &Head, &LeftFoot, &RightFoot})
    if (!(*part)->Body) return "a torso part's or foot's rigid body";
  if (!Orientation) return "Orientation";
  if (!HeadTarget) return "HeadTarget";
  return nullptr;
}

// ---- creation, enable, disable ----

void MenuAgentLocomotion::Awake() {
  // Set first and cleared only at the end, so both the early return and an exception from the IK
  // lookup leave the walker inert, with no handlers attached.
  inert_ = true;
  if (const char* missing = MissingReference()) {
    engine::Log::Error("MenuAgentLocomotion on '" + GetGameObject().Name() + "': " + missing +
                       " is not set; the walker stays still");
    return;
  }
  Physics::PuppetPoseControl& pose = *Character->PoseControl;
  // A missing record fails creation with the dictionary's error, which names the key.
  rightHandIK = pose.IKList.Get("RightHand");
  leftHandIK = pose.IKList.Get("LeftHand");
  rightFootIK = pose.IKList.Get("RightFoot");
  leftFootIK = pose.IKList.Get("LeftFoot");

  // Only parts with a rigid body are recorded. Fail and ResetAgent go through this same list, so a
  // part left out here is neither recoloured nor restored.
  initialBodyState.clear();
  for (auto& part : Character->BodyParts->BodyParts)
    if (BodyPart* p = part.Get())
      if (p->Body) initialBodyState.push_back(BodyPartState::Of(*p));

  for (auto* torso : {&Chest, &Spine, &Hips, &Head})
    (*torso)->OnCollisionEntered.Add(this, &MenuAgentLocomotion::OnTorsoCollision);
  RightFoot->OnCollisionEntered.Add(this, &MenuAgentLocomotion::OnRightFootEnter);
  RightFoot->OnCollisionExited.Add(this, &MenuAgentLocomotion::OnRightFootExit);
  LeftFoot->OnCollisionEntered.Add(this, &MenuAgentLocomotion::OnLeftFootEnter);
  LeftFoot->OnCollisionExited.Add(this, &MenuAgentLocomotion::OnLeftFootExit);
  inert_ = false;
}

void MenuAgentLocomotion::OnDestroy() {
  // An inert walker never attached its contact handlers, so there is nothing to take off.
  if (inert_) return;
  // The parts may outlive the walker (a scene unloads in any order).
  for (auto* torso : {&Chest, &Spine, &Hips, &Head})
    if (BodyPart* p = torso->Get()) p->OnCollisionEntered.Remove(this, &MenuAgentLocomotion::OnTorsoCollision);
  if (BodyPart* p = RightFoot.Get()) {
    p->OnCollisionEntered.Remove(this, &MenuAgentLocomotion::OnRightFootEnter);
    p->OnCollisionExited.Remove(this, &MenuAgentLocomotion::OnRightFootExit);
  }
  if (BodyPart* p = LeftFoot.Get()) {
    p->OnCollisionEntered.Remove(this, &MenuAgentLocomotion::OnLeftFootEnter);
    p->OnCollisionExited.Remove(this, &MenuAgentLocomotion::OnLeftFootExit);
  }
}

void MenuAgentLocomotion::OnEnable() {
  if (inert_) return;
  Clock::OnUpdate.Add(this, &MenuAgentLocomotion::ClockUpdate);
  Physics::PuppetPoseControl& pose = Need(Character->PoseControl, "Character.PoseControl");
  Physics::PuppetBodyParts& parts = Need(Character->BodyParts, "Character.BodyParts");
  // The pose is solved at the end of Step instead, after the targets of that step have been set.
  pose.AutoUpdatePose = false;
  parts.SetSelfCollisionEnabled(false);
  Clock::OnPrePhysics.Add(this, &MenuAgentLocomotion::PrePhysicsStep);

  // The thighs must not pass through each other.
  BodyPart* upperLeft = parts.GetBodyPart("UpperLeg_L");
  BodyPart* upperRight = parts.GetBodyPart("UpperLeg_R");
  if (!upperLeft || !upperRight) {
    engine::Log::Error("MenuAgentLocomotion on '" + GetGameObject().Name() + "': the puppet has no part " +
                       (upperLeft ? "UpperLeg_R" : "UpperLeg_L") + "; no cubes are thrown");
    return;
  }
  // Comes after the self-collision call above, so that the setting for the thigh pairs is the last
  // one made. Passing false means the pair is not ignored.
  for (auto& a : upperLeft->Colliders)
    for (auto& b : upperRight->Colliders)
      if (a && b) engine::Physics::IgnoreCollision(a.Get(), b.Get(), false);

  // Stops a routine left from an earlier enable, so that two of them never throw cubes side by
  // side and overwrite each other's thrownCube.
  if (bully_) StopRoutine(bully_);
  bully_ = StartRoutine(BullyRoutine());
}

void MenuAgentLocomotion::OnDisable() {
  if (inert_) return;
  RestoreInitialState();
  Clock::OnUpdate.Remove(this, &MenuAgentLocomotion::ClockUpdate);
  Clock::OnPrePhysics.Remove(this, &MenuAgentLocomotion::PrePhysicsStep);
  // The routine may be waiting with a cube still in the scene. Clearing the reference as well
  // keeps the cube from being destroyed twice.
  if (engine::Rigidbody* cube = thrownCube.Get()) engine::Destroy(&cube->GetGameObject());
  thrownCube = nullptr;
}

// ---- contacts ----

bool MenuAgentLocomotion::IsGround(const engine::Collision& c) const {
  engine::Collider* other = c.collider.Get();
  if (!other) return false;
  // GroundLayers is a bit mask with one bit per layer: layer 3 tests bit value 8. Masking with 31
  // keeps the shift inside the width of the integer.
  return (GroundLayers & (1 << (other->GetGameObject().Layer() & 31))) != 0;
}

void MenuAgentLocomotion::OnRightFootEnter(const engine::Collision& c, BodyPart&) {
  if (IsGround(c)) rightFootGrounded = true;
}
void MenuAgentLocomotion::OnRightFootExit(const engine::Collision& c, BodyPart&) {
  if (IsGround(c)) rightFootGrounded = false;
}
void MenuAgentLocomotion::OnLeftFootEnter(const engine::Collision& c, BodyPart&) {
  if (IsGround(c)) leftFootGrounded = true;
}
void MenuAgentLocomotion::OnLeftFootExit(const engine::Collision& c, BodyPart&) {
  if (IsGround(c)) leftFootGrounded = false;
}
void MenuAgentLocomotion::OnTorsoCollision(const engine::Collision& c, BodyPart&) {
  if (IsGround(c)) Fail();
}

// ---- failure and reset ----

void MenuAgentLocomotion::Fail() {
  // Further torso contacts may follow while the puppet lies on the ground. The flag lets just the
  // first one start a reset routine and raise OnFell, until ResetAgent clears it.
  if (Failed) return;
  Failed = true;
  for (const BodyPartState& s : initialBodyState)
    if (BodyPart* part = s.Part.Get())
      for (auto& visual : part->Renderers) SetAllMaterialColors(visual.Renderer.Get(), kFailColor);
  SetLightColor(FakeGI.Get(), kFailColor);
  StartRoutine(DelayedResetRoutine(kResetDelay));
  OnFell.RaiseUnguarded(*this);
  SetGamepadLightBar(kFailColor);
}

engine::Routine MenuAgentLocomotion::DelayedResetRoutine(float delay) {
  co_await engine::WaitRealSeconds{delay};
  ResetAgent();
}

void MenuAgentLocomotion::ResetAgent() {
  RestoreInitialState();
  Failed = false;
  for (const BodyPartState& s : initialBodyState)
    if (BodyPart* part = s.Part.Get())
      for (auto& visual : part->Renderers) {
        int materials = MaterialCount(visual.Renderer.Get());
        int colors = static_cast<int>(visual.StartingColors.size());
        if (colors < materials && !colorsLogged_) {
          engine::Log::Warning("MenuAgentLocomotion: the part '" + part->Name + "' has " + std::to_string(colors) +
                               " starting colours for " + std::to_string(materials) +
                               " materials; the others keep their colour");
          colorsLogged_ = true;
        }
        // Takes the smaller count so that neither list is overrun: with 3 materials and 2 starting
        // colours, materials 0 and 1 are restored and material 2 stays as it is.
        for (int k = 0; k < std::min(materials, colors); ++k)
          SetMaterialColor(visual.Renderer.Get(), k, visual.StartingColors[k]);
      }
  SetLightColor(FakeGI.Get(), StartingLightColor);
  SetGamepadLightBar(kResetLightBarColor);
}

void MenuAgentLocomotion::RestoreInitialState() {
  for (const BodyPartState& s : initialBodyState) s.Restore();
  engine::Transform* o = Orientation.Get();
  BodyPart* hips = Hips.Get();
  // Runs after the bodies are back, so the facing frame takes the restored hips position and
  // heading. Empty references are skipped instead of thrown on, because OnDisable also comes
  // through here.
  if (o && hips) {
    o->SetPosition(hips->TransformPosition());
    if (UpdateOrientation) TurnOrientation();
  }
}

// ---- per frame ----

void MenuAgentLocomotion::TurnOrientation() {
  TurnFacingFrame(Need(Orientation, "Orientation"), BodyOf(Need(Hips, "Hips")).Rotation(), facingYaw_);
}

void MenuAgentLocomotion::ClockUpdate() {
  BodyPart& hips = Need(Hips, "Hips");
  engine::Transform& o = Need(Orientation, "Orientation");
  const Vec3 h = hips.BodyPosition();
  o.SetPosition(h);
  if (UpdateOrientation) TurnOrientation();
  // Probes from the hips once per frame; the physics steps that follow hand GroundHeight to the
  // gait.
  GroundRay(h, GroundLayers, GroundHeight);
  if (DrawGizmos && !Failed) DrawDebug();
}

void MenuAgentLocomotion::DrawDebug() {
  using Utils::DebugDraw;
  // The points drawn below are in world space, so no transform may be left over from another user
  // of the shared matrix.
  DebugDraw::Matrix = engine::Mat4(1.0f);
  DebugDraw::DrawWireSphere(Need(Character, "Character").BodyParts->CenterOfMass, 0.2f, Vec4(0, 1, 0, 1), 18);
  DrawFootTargetsAndBones(*Character->PoseControl, leftFootIK.TargetPosition(), rightFootIK.TargetPosition());
}

// ---- the physics step ----

void MenuAgentLocomotion::PrePhysicsStep(float dt) {
  // While failed, no new targets or uprighting are given, so the puppet is left to the physics
  // until the reset.
  if (inert_ || Failed) return;
  Step(dt);
}

void MenuAgentLocomotion::Step(float dt) {
  engine::Rigidbody& hips = BodyOf(Need(Hips, "Hips"));
  engine::Rigidbody& chest = BodyOf(Need(Chest, "Chest"));
  BodyPart& headPart = Need(Head, "Head");
  engine::Rigidbody& head = BodyOf(headPart);
  engine::Rigidbody& leftFoot = BodyOf(Need(LeftFoot, "LeftFoot"));
  engine::Rigidbody& rightFoot = BodyOf(Need(RightFoot, "RightFoot"));
  engine::Transform& orientation = Need(Orientation, "Orientation");
  Gameplay::Character& character = Need(Character, "Character");

  // Head pull, and the feet kept level while stepping.
  if (PullHead && Grounded() && !headPart.Severed)
    head.AddForce(Vec3(0.0f, 200.0f, 0.0f), engine::ForceMode::Acceleration);
  if (KeepFeetLevel && Stagger) {
    leftFoot.SetRotation(orientation.Rotation());
    rightFoot.SetRotation(orientation.Rotation());
  }
  if (!Grounded()) return;  // airborne: the joints keep their last targets

  const Vec3 hipsForward = hips.Rotation() * math::kForward;
  const float s = HorizontalSpeed(chest.Velocity());
  // The hips' forward axis points up when the puppet stands. Upright and still gives 1.4 - 1 =
  // 0.4, just under the 0.41 that starts stepping; lying level gives 1.4. Horizontal chest speed
  // takes over when it is larger.
  Angle = std::max(s, 1.4f - glm::dot(hipsForward, math::kUp));

  const Quat effector = Stagger ? orientation.Rotation() : hips.Rotation();
  Need(rightFootIK.Effector, "the RightFoot IK effector").SetRotation(effector);
  Need(leftFootIK.Effector, "the LeftFoot IK effector").SetRotation(effector);

  const Vec3 w = orientation.TransformDirection(Vec3(WalkVector.x, WalkVector.y, 0.0f));
  // With the hips' forward axis pointing up, -1.5 along it lies below them, and 0.2 to either side
  // separates the feet.
  const Vec3 rightPlant = BodyPoint(hips, Vec3(0.2f, 0.0f, -1.5f));
  const Vec3 leftPlant = BodyPoint(hips, Vec3(-0.2f, 0.0f, -1.5f));

  if (!Stagger) {
    if (rightFootGrounded) {
      rightFootIK.SetTargetPosition(rightPlant + w);
      rightFoot.SetVelocity(-rightFoot.Velocity());
    }
    if (leftFootGrounded) {
      leftFootIK.SetTargetPosition(leftPlant + w);
      leftFoot.SetVelocity(-leftFoot.Velocity());
    }
    const Quat c = chest.Rotation();
    // Starts stepping on lean, speed or a twisted foot. The similarity is the cosine of half the
    // angle between two rotations, so 0.9 means chest and foot are about 52 degrees apart.
    Stagger = Angle > 0.41f || s > 0.5f || RotationSimilarity(c, rightFoot.Rotation()) < 0.9f ||
              RotationSimilarity(c, leftFoot.Rotation()) < 0.9f;
  } else {
    SteppingGait::Input in;
    in.walk = w;
    // The more the puppet leans or hurries, the lower the lift: Angle 0.4 gives 1.0, Angle 0.8
    // gives 0.6, and from 1.0 on it stays at 0.4.
    in.lift = math::Clamp(1.4f - Angle, 0.4f, 1.4f);
    in.groundHeight = GroundHeight;
    in.leftSupports = leftFootGrounded;
    in.rightSupports = rightFootGrounded;
    const StepPhase last = gait_.Run(dt, in, {hips, chest, leftFoot, rightFoot, leftFootIK, rightFootIK});
    // Stagger is judged again only after a step block ran, and without the foot rotations that can
    // start it: at Angle 0.4 and speed 0.3 the walker returns to standing.
    if (gait_.stepBlockRan) Stagger = Angle > 0.41f || s > 0.5f;
    // The hands of the last block that ran: swinging against the lifted foot, or beside the hips.
    if (SteppingGait::IsLifting(last)) {
      // The sign sends the two hands opposite ways along the hips' y axis, farther as Angle grows:
      // at 0.5 with the left foot up, the left hand goes to 0.5 and the right to -0.5.
      const float a = last == StepPhase::LeftUp ? Angle : -Angle;
      leftHandIK.SetTargetPosition(BodyPoint(hips, Vec3(-0.3f, a, 0.0f)) + kDown * 0.2f);
      rightHandIK.SetTargetPosition(BodyPoint(hips, Vec3(0.3f, -a, 0.0f)) + kDown * 0.2f);
    } else {
      leftHandIK.SetTargetPosition(BodyPoint(hips, Vec3(-0.5f, -0.2f, 0.0f)) + kDown * 0.2f);
      rightHandIK.SetTargetPosition(BodyPoint(hips, Vec3(0.5f, -0.2f, 0.0f)) + kDown * 0.2f);
    }
  }

  // Reaching out when far off balance.
  if (Angle > 2.0f) {
    // Must follow the stepping branch, whose hand targets it replaces. The point lies opposite to
    // the chest's motion: at 2 units per second, 20 units behind it.
    const Vec3 reach = chest.Position() - 10.0f * chest.Velocity();
    leftHandIK.SetTargetPosition(reach);
    rightHandIK.SetTargetPosition(reach);
  }

  // Uprighting: the hips turn toward world up, less so the farther the feet are from under
  // the centre of mass.
  Physics::PuppetBodyParts& parts = Need(character.BodyParts, "Character.BodyParts");
  const Quat r = math::FromToRotation(hipsForward, math::kUp);
  Vec3 feet(0.0f);
  if (leftFootGrounded) feet += leftFoot.Position();
  if (rightFootGrounded) feet += rightFoot.Position();
  // Two grounded feet are averaged; a single one counts as the whole support.
  feet /= (leftFootGrounded && rightFootGrounded) ? 2.0f : 1.0f;
  feetPositionPlane = Vec3(feet.x, 0.0f, feet.z);
  centerOfMassPlane = Vec3(parts.CenterOfMass.x, 0.0f, parts.CenterOfMass.z);
  const Vec3 d = feetPositionPlane - centerOfMassPlane;
  feetOffset = glm::dot(d, d);
  // feetOffset is a squared distance. Up to 0.2 (about 0.45 units) uprighting is full, at 0.4 it
  // is halved, and from 0.6 (about 0.77 units) it is gone, so a puppet whose feet are far from
  // under it can topple.
  const float k = math::Clamp((feetOffset - 0.2f) / (0.6f - 0.2f), 0.0f, 1.0f);
  // The vector part of the quaternion is the turn axis scaled by the sine of half the angle, so
  // the correction shrinks to zero as the hips come upright.
  adjustmentForce = Vec3(r.x, r.y, r.z) * 150.0f * (1.0f - k);
  hips.SetAngularVelocity(1.5f * adjustmentForce);

  // Head: toward the look target in front of the chest, else straight ahead. A target on
  // the head's own point keeps the last look.
  if (engine::Transform* look = LookTarget.Get()) {
    engine::Transform& headTarget = Need(HeadTarget, "HeadTarget");
    const Vec3 target = look->Position();
    // The chest faces along its local -y, so a negative y means the target is in front. One behind
    // it is replaced by a point 10 units straight ahead, which keeps the head from turning
    // backwards.
    const Vec3 aim = BodyLocalPoint(chest, target).y < 0.0f ? target : chest.Position() - 10.0f * (chest.Rotation() * math::kUp);
    const Vec3 dir = aim - headTarget.Position();
    if (glm::length(dir) > 1e-6f && std::isfinite(glm::length(dir))) {
      headTarget.SetRotation(math::LookRotation(dir, math::kUp));
      headTarget.Rotate(Vec3(-90.0f, 0.0f, 0.0f));
    }
  }

  // Last, because it solves for the effector and head targets set above. The early returns skip
  // it, so the joints then hold their previous targets.
  Need(character.PoseControl, "Character.PoseControl").UpdatePose();
}

// ---- cubes ----

engine::Routine MenuAgentLocomotion::BullyRoutine() {
  for (;;) {
    if (!IsActiveAndEnabled()) co_return;
    if (!Bully) {
      // Each path that continues the loop has to wait a frame first; without that the routine
      // would spin forever and never hand control back.
      co_await engine::WaitFrame{};
      continue;
    }
    engine::Rigidbody* templateBody = Cube.Get();
    BodyPart* chestPart = Chest.Get();
    BodyPart* spinePart = Spine.Get();
    if (!templateBody || !chestPart || !spinePart) {
      if (!cubeLogged_)
        engine::Log::Error("MenuAgentLocomotion on '" + GetGameObject().Name() + "': Cube is not set; no cubes are thrown");
      cubeLogged_ = true;
      co_await engine::WaitFrame{};
      continue;
    }
    thrownCube = ThrowCube(*templateBody, chestPart->BodyPosition(), spinePart->BodyPosition(), random_, true);
    co_await engine::WaitSeconds{random_.Range(1.0f, 2.0f)};
    // The cube may already be gone, for example destroyed by OnDisable during the wait, so the
    // reference is read afresh. Destroying it before the next throw keeps one cube at a time.
    if (engine::Rigidbody* cube = thrownCube.Get()) engine::Destroy(&cube->GetGameObject());
    thrownCube = nullptr;
  }
}

}  // namespace Varnholt::Strideon::Gameplay
