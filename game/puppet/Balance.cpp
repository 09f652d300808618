/*
 * Keeps a physics puppet on its feet by moving the targets of its hands and feet, with keys to
 * disturb and steer it. ClockUpdate runs by frame: it refreshes the facing frame, the hand
 * targets, the walk offset and the drag mode. PrePhysicsStep runs before physics: it measures the
 * imbalance in Angle, sets the foot targets and then applies the pose. The two share Angle,
 * WalkVector and GroundHeight, so each works with the values the other left last. A separate
 * routine throws the cubes.
 */
#include "game/puppet/Balance.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/input/KeyState.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Scene.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "game/core/DebugDraw.h"
#include "game/puppet/ConfigurableJointWrapper.h"
#include "game/puppet/PuppetColors.h"

STRIDEON_COMPONENT(Varnholt::Testing::Balance, "Balance");

namespace Varnholt::Testing {

using engine::Vec3;
using Strideon::Gameplay::BodyDirection;
using Strideon::Gameplay::DrawFootTargetsAndBones;
using Strideon::Gameplay::ThrowCube;
using Strideon::Gameplay::TurnFacingFrame;
using Strideon::Gameplay::BodyPoint;
using Strideon::Gameplay::StepPhase;
using Strideon::Gameplay::SteppingGait;
using Strideon::Systems::Clock;
namespace math = engine::math;

namespace {

const Vec3 kDown{0.0f, -1.0f, 0.0f};
// Keys that the pose control's IKList must hold; MissingReference checks them before OnEnable
// fetches the records.
const char* const kRecords[] = {"RightHand", "LeftHand", "RightFoot", "LeftFoot"};

// A colour of full saturation and value with hue `h` in [0, 1].
engine::Vec4 Hue(float h) {
  // The floor wraps the hue, so 1 gives the same red as 0. A hue of 1/3 makes x = 2, and the
  // channels come out as 0, 1, 0: green.
  const float x = 6.0f * (h - std::floor(h));
  auto channel = [x](float shift) { return math::Clamp01(std::abs(std::fmod(x + shift, 6.0f) - 3.0f) - 1.0f); };
  return {channel(0.0f), channel(4.0f), channel(2.0f), 1.0f};
}

}  // namespace

void Balance::Visit(engine::FieldVisitor& v) {
  v.Field("PoseControl", PoseControl);
  v.Field("BodyParts", BodyParts);
  v.Field("Hips", Hips);
  v.Field("Chest", Chest);
  v.Field("Spine", Spine);
  v.Field("LeftFoot", LeftFoot);
  v.Field("RightFoot", RightFoot);
  v.Field("Head", Head);
  v.Field("Orientation", Orientation);
  v.Field("GroundLayers", GroundLayers);
  v.Field("Hints", Hints);
  v.Field("Cube", Cube);
  v.Field("Bully", Bully);
  v.Field("DrawGizmos", DrawGizmos);
  v.Field("UseDrag", UseDrag);
  v.Field("Angle", Angle);
  v.Field("GroundHeight", GroundHeight);
  v.Field("Failed", Failed);
  v.Field("Stagger", Stagger);
  v.Field("WalkVector", WalkVector);
}

// Gives the name of the first missing reference, or null when all are there. PoseControl is tested
// first because the loop at the end reads its IKList. Hints and Cube are not checked here; they
// are tested where they are used.
const char* Balance::MissingReference() const {
  if (!PoseControl) return "PoseControl";
  if (!BodyParts) return "BodyParts";
  if (!Hips) return "Hips";
  if (!Chest) return "Chest";
  if (!Spine) return "Spine";
  if (!LeftFoot) return "LeftFoot";
  if (!RightFoot) return "RightFoot";
  if (!Head) return "Head";
  if (!Orientation) return "Orientation";
  for (const char* key : kRecords)
    if (!PoseControl->IKList.ContainsKey(key)) return key;
  return nullptr;
}

// The bench starts inert and only a complete set of references clears that. The handlers rely on
// it: they use the checked references without testing them again.
void Balance::Awake() {
  if (const char* missing = MissingReference()) {
    engine::Log::Error("Balance on '" + GetGameObject().Name() + "': " + missing + " is not set; the bench stays still");
    return;
  }
  inert_ = false;
}

// A mapping without a wrapper counts as not limitless, so it stays out of the list.
bool Balance::HasNoLimits(const JointMapping& m) {
  auto* wrapper = m.JointWrapper.Get();
  return wrapper && !wrapper->UseLimits();
}

void Balance::OnEnable() {
  if (inert_) return;
  Clock::OnUpdate.Add(this, &Balance::ClockUpdate);
  auto& pose = *PoseControl;
  rightHandIK = pose.IKList.Get("RightHand");
  leftHandIK = pose.IKList.Get("LeftHand");
  rightFootIK = pose.IKList.Get("RightFoot");
  leftFootIK = pose.IKList.Get("LeftFoot");
  // PrePhysicsStep applies the pose itself once its targets are set, so the pose control must not
  // also do it on its own.
  pose.AutoUpdatePose = false;
  engine::Time::SetTimeScale(1.0f);
  // Rebuilt on every enable from the limits the joints have at that moment; clearing first
  // prevents duplicates.
  LimitlessJoints.clear();
  for (const JointMapping& m : pose.JointMappings)
    if (HasNoLimits(m)) LimitlessJoints.push_back(m);
  BodyParts->SetSelfCollisionEnabled(false);
  Clock::OnPrePhysics.Add(this, &Balance::PrePhysicsStep);
  // A routine from an earlier enable may still be in its wait. Stopping it keeps two routines from
  // throwing cubes at once.
  if (bully_) StopRoutine(bully_);
  bully_ = StartRoutine(BullyRoutine());
}

void Balance::OnDisable() {
  if (inert_) return;
  Clock::OnUpdate.Remove(this, &Balance::ClockUpdate);
  Clock::OnPrePhysics.Remove(this, &Balance::PrePhysicsStep);
}

void Balance::ClockUpdate() {
  engine::Rigidbody& hips = *Hips;
  engine::Rigidbody& chest = *Chest;
  Orientation->SetPosition(hips.Position());
  TurnFacingFrame(*Orientation, hips.Rotation(), facingYaw_);
  Strideon::Gameplay::GroundRay(hips.Position(), GroundLayers, GroundHeight);

  // Off balance, both hands reach for one point opposite to the chest's motion: at 0.5 m/s it lies
  // 5 m behind the chest. Otherwise each hand hangs at its own side of the hips. Angle comes from
  // the latest physics step.
  if (Angle > 0.9f) {
    const Vec3 reach = chest.Position() - 10.0f * chest.Velocity();
    leftHandIK.SetTargetPosition(reach);
    rightHandIK.SetTargetPosition(reach);
  } else {
    leftHandIK.SetTargetPosition(BodyPoint(hips, Vec3(-0.5f, -0.2f, 0.0f)) + kDown * 0.2f);
    rightHandIK.SetTargetPosition(BodyPoint(hips, Vec3(0.5f, -0.2f, 0.0f)) + kDown * 0.2f);
  }

  if (engine::KeyWentDown(kReloadKey)) {
    // Test scenes have no build index: they are loaded again by name.
    engine::Scene* scene = engine::SceneManager::ActiveScene();
    if (scene && scene->BuildIndex() >= 0)
      engine::SceneManager::LoadSceneAsync(scene->BuildIndex());
    else if (scene)
      engine::SceneManager::LoadSceneAsync(scene->Name());
  }
  if (engine::KeyWentDown(kGizmosKey)) {
    DrawGizmos = !DrawGizmos;
    engine::Time::SetTimeScale(DrawGizmos ? 0.5f : 1.0f);
  }
  if (engine::KeyWentDown(kBullyKey)) Bully = !Bully;
  if (engine::KeyWentDown(kHintsKey))
    if (engine::GameObject* hints = Hints.Get()) hints->SetActive(!hints->ActiveSelf());

  // Opposite keys cancel out. The sum is not normalised: W alone gives a length of 0.5, W with A
  // gives (0.5, 0.5), about 0.71.
  engine::Vec2 walk(0.0f);
  if (engine::KeyHeld("<Keyboard>/w")) walk.y += 1.0f;
  if (engine::KeyHeld("<Keyboard>/s")) walk.y -= 1.0f;
  if (engine::KeyHeld("<Keyboard>/a")) walk.x += 1.0f;
  if (engine::KeyHeld("<Keyboard>/d")) walk.x -= 1.0f;
  WalkVector = walk * 0.5f;

  const float hipsHeight = hips.Position().y;
  // Acts only when the hips cross height 0, not on every frame; at exactly 0 the current mode
  // stays. Angular drag on the three trunk bodies goes from 0.05 to 50 below 0 and back above it,
  // and the listed joints change their limits along with it.
  if (UseDrag && hipsHeight > 0.0f) {
    for (engine::Rigidbody* rb : {&chest, Spine.Get(), &hips}) rb->SetAngularDrag(0.05f);
    for (JointMapping& m : LimitlessJoints)
      if (auto* w = m.JointWrapper.Get()) w->SetUseLimits(true);
    UseDrag = false;
  } else if (!UseDrag && hipsHeight < 0.0f) {
    for (engine::Rigidbody* rb : {&chest, Spine.Get(), &hips}) rb->SetAngularDrag(50.0f);
    for (JointMapping& m : LimitlessJoints)
      if (auto* w = m.JointWrapper.Get()) w->SetUseLimits(false);
    UseDrag = true;
  }

  if (DrawGizmos && !Failed) {
    Utils::DebugDraw::Matrix = engine::Mat4(1.0f);
    DrawFootTargetsAndBones(*PoseControl, leftFootIK.TargetPosition(), rightFootIK.TargetPosition());
  }
}

void Balance::PrePhysicsStep(float dt) {
  // After a failure neither the targets nor the pose are updated from here, so the body is left to
  // physics.
  if (inert_ || Failed) return;
  engine::Rigidbody& hips = *Hips;
  engine::Rigidbody& chest = *Chest;
  engine::Rigidbody& spine = *Spine;
  if (Head->Position().y <= GroundHeight + 0.7f) GoLimp();  // this step still runs

  const Vec3 cv = chest.Velocity();
  const float s = std::sqrt(cv.x * cv.x + cv.z * cv.z);
  // The larger of the chest's horizontal speed and a tilt term. With the hips' forward axis
  // straight up the tilt term is 0.4, level it is 1.4, upside down 2.4. The 0.9 threshold is
  // therefore passed at a speed above 0.9 or a tilt of more than 60 degrees.
  Angle = std::max(s, 1.4f - glm::dot(hips.Rotation() * math::kForward, math::kUp));
  rightFootIK.Effector->SetRotation(Orientation->Rotation());
  leftFootIK.Effector->SetRotation(Orientation->Rotation());

  if (Stagger) {
    SteppingGait::Input in;
    // The walk offset is read in the axes of Orientation and turned into world space, so the keys
    // follow the puppet's facing.
    in.walk = Orientation->TransformDirection(Vec3(WalkVector.x, WalkVector.y, 0.0f));
    // More imbalance means a lower lift: Angle 0.4 gives 1.2, Angle 1 gives 0.9, and from Angle 2
    // on it stays at 0.4.
    in.lift = math::Clamp(1.4f - 0.5f * Angle, 0.4f, 1.4f);
    in.groundHeight = GroundHeight;
    in.leftSupports = LeftFoot->Position().y <= GroundHeight + 0.3f;
    in.rightSupports = RightFoot->Position().y <= GroundHeight + 0.3f;
    gait_.Run(dt, in, {hips, chest, *LeftFoot, *RightFoot, leftFootIK, rightFootIK});
  } else {
    // Standing pose: the base is half a metre along the spine's forward axis and 2.1 m down, so
    // 1.6 m below the spine when that axis points up. The feet go 0.2 m to either side along the
    // hips' x axis.
    const Vec3 base = spine.Position() + 0.5f * (spine.Rotation() * math::kForward) + kDown * 2.1f;
    rightFootIK.SetTargetPosition(base + BodyDirection(hips, Vec3(0.2f, 0.0f, 0.0f)));
    leftFootIK.SetTargetPosition(base + BodyDirection(hips, Vec3(-0.2f, 0.0f, 0.0f)));
    // Reset on each standing step, so that stepping begins with this phase whenever it starts.
    gait_.phase = StepPhase::LeftUp;
    // Takes effect from the next step. Nothing in this class sets Stagger back to false.
    Stagger = Angle > 0.9f;
  }
  // Must come after the foot targets and rotations above, so that this physics step uses them.
  PoseControl->UpdatePose();
}

// Weakens each joint but keeps it within its limits, drops the trunk's drag and lets the body
// parts collide with each other again, which OnEnable had switched off.
void Balance::GoLimp() {
  Failed = true;
  for (JointMapping& m : PoseControl->JointMappings)
    if (auto* w = m.JointWrapper.Get()) {
      w->SetStrength(10.0f);
      w->SetUseLimits(true);
      w->SetConnectedMassScale(1.0f);
    }
  for (engine::Rigidbody* rb : {Chest.Get(), Spine.Get(), Hips.Get()})
    if (rb) rb->SetAngularDrag(0.05f);
  BodyParts->SetSelfCollisionEnabled(true);
}

// The thrown cube is the routine's own: disabling the bench leaves it flying.
engine::Routine Balance::BullyRoutine() {
  for (;;) {
    if (!IsActiveAndEnabled()) co_return;
    // Polled each frame, so the key takes effect without restarting the routine.
    if (!Bully) {
      co_await engine::WaitFrame{};
      continue;
    }
    if (!Cube) {
      if (!cubeLogged_) engine::Log::Error("Balance on '" + GetGameObject().Name() + "': Cube is not set; no cubes are thrown");
      // The loop returns here every frame while the cube is unset; the flag keeps it to one error.
      cubeLogged_ = true;
      co_await engine::WaitFrame{};
      continue;
    }
    engine::Rigidbody* cube = ThrowCube(*Cube, Chest->Position(), Spine->Position(), random_, false);
    thrownCube_ = cube;
    if (cube)
      if (auto* renderer = cube->GetComponent<engine::MeshRenderer>())
        Strideon::Gameplay::SetMaterialColor(renderer, 0, Hue(random_.Range(0.0f, 1.0f)));
    co_await engine::WaitSeconds{random_.Range(1.0f, 2.0f)};
    // The cube may already have been destroyed during the wait, so it is looked up again through
    // the reference instead of the local pointer.
    if (engine::Rigidbody* flying = thrownCube_.Get()) engine::Destroy(&flying->GetGameObject());
    thrownCube_ = nullptr;
  }
}

}  // namespace Varnholt::Testing
