#include "game/puppet/MenuRigAuthoring.h"

#include <string>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Light.h"
#include "engine/scene/Scene.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "game/puppet/MenuCamera.h"
#include "game/puppet/PartMass.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/RigPieces.h"

namespace Varnholt::Strideon::Gameplay {

namespace {

using RigPieces::Held;
using RigPieces::Part;

bool StartsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

void ApplyMenuTuning(Character& character, engine::GameObject* floor) {
  auto* parts = character.BodyParts.Get();
  if (!parts) throw engine::Error("the puppet has no body parts");
  for (auto& ref : parts->BodyParts) {
    Physics::BodyPart* part = ref.Get();
    if (!part) continue;
    const bool foot = StartsWith(part->Name, "Foot");
    const bool hips = part->Name == "Hips";
    if (engine::Rigidbody* rb = part->Body.Get()) {
      if (part->Name == "Head") {
        // The body-part set gives every part one mass when it wakes; this comes after.
        rb->SetMass(kMenuHeadMass);
        auto* mass = part->GetComponent<Physics::PartMass>();
        if (!mass) mass = part->GetGameObject().AddComponent<Physics::PartMass>();
        mass->Mass = kMenuHeadMass;
      }
      rb->SetMaxAngularVelocity(hips ? kMenuHipsMaxAngularVelocity
                                     : foot ? kMenuFootMaxAngularVelocity : kMenuMaxAngularVelocity);
      rb->SetSolverIterations(kMenuSolverIterations);
    }
    part->SolverIterations = kMenuSolverIterations;  // the part gives its body this count when it wakes
    if (auto* joint = part->GetComponent<engine::ConfigurableJoint>()) {
      const MenuDrive* drive = nullptr;
      for (const MenuDrive& d : kMenuDrives)
        if (StartsWith(part->Name, d.part)) drive = &d;
      if (!drive) throw engine::Error("no menu drive for the puppet's part '" + part->Name + "'");
      engine::JointDrive d = joint->SlerpDrive();
      d.PositionSpring = drive->spring;
      d.PositionDamper = drive->damper;
      joint->SetSlerpDrive(d);
    }
    if (foot)
      for (auto& c : part->Colliders)
        if (c) c->SetFriction(kMenuFriction);
  }
  if (floor)
    for (auto* c : floor->GetComponents<engine::Collider>()) c->SetFriction(kMenuFriction);
}

void BindMenuWalker(MenuAgentLocomotion& walker, Character& character) {
  engine::GameObject& puppet = character.GetGameObject();
  walker.Character = &character;
  walker.Hips = Part(puppet, "Hips");
  walker.Chest = Part(puppet, "Chest");
  walker.Spine = Part(puppet, "Spine");
  walker.Head = Part(puppet, "Head");
  walker.LeftFoot = Part(puppet, "Foot_L");
  walker.RightFoot = Part(puppet, "Foot_R");
  walker.HeadTarget = walker.Head->Target;
  walker.GroundLayers = 1 << kMenuGroundLayer;
}

MenuRig AddMenuRig(engine::Scene* scene, engine::GameObject& puppet, engine::GameObject& floor, engine::GameObject& sun,
                   engine::GameObject& camera) {
  MenuRig rig;
  floor.SetLayer(kMenuGroundLayer);
  // Facing -x, as the walker will turn it.
  rig.orientation = Held(scene, "Orientation", nullptr, {0, 0, 0}, {-90, 0, -90});
  // The puppet faces -x across the camera's view and walks (backwards, away from the walk
  // offset's planted feet) toward +x, the side the menu's offset shifts the camera to, so the
  // camera's lag brings it back toward the middle. The look target is in front of it at the
  // height of its head.
  puppet.GetTransform().SetRotation(engine::math::FromEuler(0, -90, 0));
  rig.lookTarget = Held(scene, "LookTarget", nullptr, {-3.0f, 2.0f, 0});

  auto* character = puppet.GetComponent<Character>();
  if (!character) throw engine::Error("the puppet has no Character");
  rig.walker = puppet.AddComponent<MenuAgentLocomotion>();
  BindMenuWalker(*rig.walker, *character);
  rig.walker->Orientation = &rig.orientation->GetTransform();
  rig.walker->LookTarget = &rig.lookTarget->GetTransform();
  rig.walker->WalkVector = {0.0f, -0.5f};
  if (auto* light = sun.GetComponent<engine::Light>()) {
    rig.walker->FakeGI = light;
    rig.walker->StartingLightColor = light->Color;
  }
  ApplyMenuTuning(*character, &floor);

  // A side view, level, looking along +z: 6 m away the 60 degree view is 6.9 m high, three
  // times the puppet; the main menu's offset puts it 1.5 m left of the middle.
  camera.GetTransform().SetPositionAndRotation({1.5f, 1.5f, -6.0f}, engine::math::kIdentity);
  auto* follow = camera.AddComponent<MenuCamera>();
  follow->Target = &rig.orientation->GetTransform();
  follow->Zoom = 6.0f;
  follow->Offset = {1.5f, 0, 0};
  return rig;
}

}  // namespace Varnholt::Strideon::Gameplay
