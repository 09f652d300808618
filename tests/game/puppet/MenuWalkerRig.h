#pragma once
// The authored puppet with the menu walker beside its Character: its facing frame, the
// head's target-pose bone as HeadTarget, a look target, a ground-layer floor and a cube
// template. Tests either drive its handlers by hand on bodies they place (no physics step)
// or let the game's clock run it under real physics.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/core/PhysicsHost.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Collision.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "tests/game/puppet/PuppetWorld.h"

namespace menu_test {

using engine::Quat;
using engine::Vec3;
using Varnholt::Strideon::Gameplay::Character;
using Varnholt::Strideon::Gameplay::MenuAgentLocomotion;
using Varnholt::Strideon::Gameplay::StepPhase;
using Varnholt::Strideon::Physics::BodyPart;
using Varnholt::Strideon::Systems::Clock;
namespace math = engine::math;

inline constexpr int kGroundLayer = 8;
inline constexpr int kCubeLayer = 11;

class MenuWalkerRig : public puppet_test::PuppetWorld {
 public:
  void TearDown() override {
    engine::Time::SetTimeScale(1);
    PuppetWorld::TearDown();
  }

  engine::GameObject* AddGround(Vec3 size = {400, 1, 400}) {
    ground = engine::GameObject::Create("Ground");
    ground->SetLayer(kGroundLayer);
    ground->GetTransform().SetPosition({0, -0.5f, 0});
    ground->AddComponent<engine::BoxCollider>()->SetSize(size);
    return ground;
  }

  // A 0.3 m cube on the cube layer, switched off as a template is.
  engine::Rigidbody* AddCubeTemplate() {
    auto* go = engine::GameObject::Create("Cube");
    go->SetLayer(kCubeLayer);
    go->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.3f));
    auto* rb = go->AddComponent<engine::Rigidbody>();
    rb->SetContinuousCollision(true);
    go->SetActive(false);
    return rb;
  }

  // The walker on its own object, switched on last unless `enable` is false. `edit` may
  // change its references before it wakes.
  template <class Edit>
  void Build(Edit edit, bool enable = true) {
    character = SpawnPuppet();
    orientation = &engine::GameObject::Create("Orientation")->GetTransform();
    look = &engine::GameObject::Create("LookTarget")->GetTransform();
    walkerObject = engine::GameObject::Create("Walker");
    walkerObject->SetActive(false);
    walker = walkerObject->AddComponent<MenuAgentLocomotion>();
    walker->Character = character;
    walker->Hips = Part("Hips");
    walker->Chest = Part("Chest");
    walker->Spine = Part("Spine");
    walker->Head = Part("Head");
    walker->LeftFoot = Part("Foot_L");
    walker->RightFoot = Part("Foot_R");
    walker->Orientation = orientation;
    walker->GroundLayers = 1 << kGroundLayer;
    walker->HeadTarget = Part("Head")->Target;
    walker->LookTarget = look;
    edit(*walker);
    if (enable) walkerObject->SetActive(true);
  }
  void Build() {
    Build([](MenuAgentLocomotion&) {});
  }

  BodyPart* Part(const char* name) const { return character->BodyParts->GetBodyPart(name); }
  engine::Rigidbody& Body(const char* name) const { return *Part(name)->Body; }

  // A contact of a part with the ground, as the physics step reports it.
  void Touch(const char* part, bool enter = true) {
    engine::Collision c;
    c.collider = ground->GetComponent<engine::BoxCollider>();
    if (enter)
      Part(part)->OnCollisionEnter(c);
    else
      Part(part)->OnCollisionExit(c);
  }

  Vec3 CentreOfMass() const {
    Vec3 sum(0.0f);
    float mass = 0;
    for (auto& p : character->BodyParts->BodyParts) {
      sum += p->Body->WorldCenterOfMass() * p->Body->Mass();
      mass += p->Body->Mass();
    }
    return sum / mass;
  }

  Character* character = nullptr;
  engine::GameObject* ground = nullptr;
  engine::GameObject* walkerObject = nullptr;
  MenuAgentLocomotion* walker = nullptr;
  engine::Transform* orientation = nullptr;
  engine::Transform* look = nullptr;
};

}  // namespace menu_test
