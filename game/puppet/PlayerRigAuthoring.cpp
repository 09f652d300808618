/*
 * Turns a puppet and a floor into a player-steered test rig. The rig builder makes the facing
 * frame and the camera rig as separate roots, hangs the guides and the scene's camera under them,
 * then adds locomotion, health, damage and dismemberment to the puppet and links them with its
 * Character. Guide placement and joint tuning read the same default tuning, so the two stay in
 * step. A missing Character, body-part set or drive entry throws.
 */
#include "game/puppet/PlayerRigAuthoring.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/Scene.h"
#include "game/modes/ScenePlayState.h"
#include "game/puppet/AgentCamera.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/CharacterDamage.h"
#include "game/puppet/CharacterDismemberment.h"
#include "game/puppet/CharacterHealth.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/RigPieces.h"
#include "game/tasks/TaskManager.h"

#include "engine/render/Light.h"

namespace Varnholt::Strideon::Gameplay {

namespace {

using RigPieces::Held;
using RigPieces::Part;

}  // namespace

// In the facing frame z runs up the body, so a negative z puts the guide below the hips. By
// default the right guide lies at about (0.233, 0.122, -0.804) and the left at (-0.233, 0.122,
// -0.804).
engine::Vec3 LegGuidePosition(bool right, const LocomotionTuning& t) {
  return {right ? t.legGuideX : -t.legGuideX, t.legGuideY, t.legGuideZ};
}

// These numbers are fixed, so a changed tuning moves the leg guides but not the arm guides.
engine::Vec3 ArmGuidePosition(bool right) { return {right ? 0.4f : -0.4f, 0.0f, 0.78f}; }

// Empty list entries are skipped. The parts are tuned one by one, so an error partway leaves the
// earlier ones already changed.
void ApplyLocomotionTuning(Character& character, engine::GameObject* floor, const LocomotionTuning& tuning) {
  auto* parts = character.BodyParts.Get();
  if (!parts) throw engine::Error("the puppet has no body parts");
  for (auto& ref : parts->BodyParts) {
    Physics::BodyPart* part = ref.Get();
    if (!part) continue;
    // A search from the back that starts at position 0 can match only there, so this is a prefix
    // test: Foot_L and Foot_R both pass.
    const bool foot = part->Name.rfind("Foot", 0) == 0;
    if (engine::Rigidbody* rb = part->Body.Get()) {
      rb->SetMaxAngularVelocity(foot ? tuning.footMaxAngularVelocity : tuning.maxAngularVelocity);
      rb->SetAngularDrag(foot ? tuning.footAngularDrag : tuning.angularDrag);
      rb->SetSolverIterations(tuning.solverIterations);
      if (foot) rb->SetFrictionAnchors(tuning.anchoredFeet);
    }
    part->SolverIterations = tuning.solverIterations;  // the part gives its body this count when it wakes
    if (auto* joint = part->GetComponent<engine::ConfigurableJoint>()) {
      // No prefix in the default table begins another, so at most one entry fits a name: Foot_L
      // gets spring 3200.77 and damper 26.41. If two did fit, the later would win, as the loop
      // runs on after a match.
      const LocomotionDrive* drive = nullptr;
      for (const LocomotionDrive& d : tuning.drives)
        if (part->Name.rfind(d.part, 0) == 0) drive = &d;
      if (!drive) throw engine::Error("no locomotion drive for the puppet's part '" + part->Name + "'");
      // Starts from the joint's present drive, so that its settings other than spring and damper
      // are kept.
      engine::JointDrive d = joint->SlerpDrive();
      d.PositionSpring = drive->spring;
      d.PositionDamper = drive->damper;
      joint->SetSlerpDrive(d);
    }
    if (foot)
      for (auto& c : part->Colliders)
        if (c) c->SetFriction(tuning.friction);
  }
  if (floor)
    for (auto* c : floor->GetComponents<engine::Collider>()) c->SetFriction(tuning.friction);
}

void BindLocomotion(GameAgentLocomotion& loco, Character& character, const LocomotionFrames& frames) {
  engine::GameObject& puppet = character.GetGameObject();
  character.Locomotion = &loco;
  loco.Character = &character;
  loco.Hips = Part(puppet, "Hips");
  loco.Chest = Part(puppet, "Chest");
  loco.Spine = Part(puppet, "Spine");
  loco.Head = Part(puppet, "Head");
  loco.LeftFoot = Part(puppet, "Foot_L");
  loco.RightFoot = Part(puppet, "Foot_R");
  loco.Orientation = frames.orientation;
  loco.ControlsOrientation = frames.controls;
  loco.CameraOrientation = frames.camera;
  loco.RightLegGuide = frames.rightLeg;
  loco.LeftLegGuide = frames.leftLeg;
  loco.RightArmGuide = frames.rightArm;
  loco.LeftArmGuide = frames.leftArm;
  // The ground is given as a bit mask (a layer 3 would give 8), while finish and disqualification
  // are plain layer numbers; the two forms must not be mixed.
  loco.GroundLayers = 1 << kTestGroundLayer;
  loco.FinishLayer = kTestFinishLayer;
  loco.DisqualificationLayer = kTestDisqualificationLayer;
}

PlayerRig AddPlayerRig(engine::Scene* scene, engine::GameObject& puppet, engine::GameObject& floor,
                       engine::GameObject& camera) {
  PlayerRig rig;
  floor.SetLayer(kTestGroundLayer);
  floor.GetTransform().SetLocalScale({400, 1, 400});

  // The facing frame, upright on the hips; leg guides below the hips and arm guides at the
  // shoulders, their -z pointing down.
  rig.orientation = Held(scene, "Orientation", nullptr, {0, 0, 0}, {-90, 90, -90});
  engine::Transform* o = &rig.orientation->GetTransform();
  engine::Transform* controls = &Held(scene, "ControlsOrientation", o)->GetTransform();
  engine::Transform* rightLeg = &Held(scene, "RightLegGuide", o, LegGuidePosition(true))->GetTransform();
  engine::Transform* leftLeg = &Held(scene, "LeftLegGuide", o, LegGuidePosition(false))->GetTransform();
  rightLeg->SetLocalScale(engine::Vec3(kPlayerTuning.legGuideScale));
  leftLeg->SetLocalScale(engine::Vec3(kPlayerTuning.legGuideScale));
  engine::Transform* rightArm = &Held(scene, "RightArmGuide", o, ArmGuidePosition(true))->GetTransform();
  engine::Transform* leftArm = &Held(scene, "LeftArmGuide", o, ArmGuidePosition(false))->GetTransform();

  // The camera rig turns in yaw only; the camera rides above it, looking slightly down.
  rig.cameraRig = Held(scene, "CameraRig", nullptr, {0, 0, 0}, {0, 270, 0});
  engine::Transform* r = &rig.cameraRig->GetTransform();
  // A sibling of the camera, not its child: it follows the rig's yaw, but the camera's 7.5 degree
  // tilt below does not reach it.
  engine::Transform* cameraOrientation = &Held(scene, "CameraOrientation", r, {0, 0, 0}, {-90, 0, 0})->GetTransform();
  camera.GetTransform().SetParent(r, false);
  camera.GetTransform().SetLocalPosition({0, 0.8f, 0});
  camera.GetTransform().SetLocalEulerAngles({7.5f, 0, 0});
  auto* agentCamera = rig.cameraRig->AddComponent<AgentCamera>();

  // The Character must already be on the puppet: the locomotion, camera, damage, dismemberment and
  // task manager are all linked to it from here on.
  auto* character = puppet.GetComponent<Character>();
  if (!character) throw engine::Error("the puppet has no Character");
  auto* loco = puppet.AddComponent<GameAgentLocomotion>();
  BindLocomotion(*loco, *character, {o, controls, cameraOrientation, rightLeg, leftLeg, rightArm, leftArm});
  // The light the puppet's fail and finish tint: the floor's bounce, shining up from below
  // (not the sun, whose tint would colour the whole floor and hide the blood on it).
  auto* bounce = Held(scene, "FakeGI", r, {0, 0, 0}, {-90, 0, 0});
  // Riding on the camera rig does not swing this light: a turn about the vertical leaves a
  // direction straight up unchanged.
  auto* fakeGi = bounce->AddComponent<engine::Light>();
  fakeGi->Type = engine::LightType::Directional;
  fakeGi->Color = {0.86f, 0.84f, 0.8f, 1};
  fakeGi->Intensity = 0.3f;
  fakeGi->Shadows = engine::LightShadows::None;
  loco->FakeGI = fakeGi;
  // Read after the colour is set above, so that the stored starting colour is the one the light
  // really has.
  loco->StartingLightColor = fakeGi->Color;

  agentCamera->Agent = character;
  agentCamera->Target = o;
  agentCamera->Zoom = 4.5f;
  agentCamera->Sensitivity = 1;

  // Uses the default tuning, the one the leg guides were placed and scaled with; another tuning
  // here would need the guides changed too.
  ApplyLocomotionTuning(*character, &floor);

  auto* health = puppet.AddComponent<Resources::Scripts::CharacterHealth>();
  character->Health = health;
  auto* damage = puppet.AddComponent<Resources::Scripts::CharacterDamage>();
  damage->Character = character;
  character->Damage = damage;
  auto* dismemberment = puppet.AddComponent<Resources::Scripts::CharacterDismemberment>();
  dismemberment->Character = character;
  character->Dismemberment = dismemberment;
  rig.onStart = {damage, dismemberment};

  rig.taskManager = Held(scene, "TaskManager");
  auto* tasks = rig.taskManager->AddComponent<Managers::TaskManager>();
  tasks->Agent = character;
  tasks->Camera = agentCamera;
  rig.taskManager->AddComponent<Managers::ScenePlayState>();
  return rig;
}

}  // namespace Varnholt::Strideon::Gameplay
