#pragma once
// A physics world with a floor and the authored puppet standing on it, stepped the
// way the game's clock steps it: pre-physics handlers, one world step, post-physics.
#include <gtest/gtest.h>

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetPoseControl.h"
#include "tests/support/EngineFixture.h"

namespace puppet_test {

inline constexpr float kStep = 0.02f;

class PuppetWorld : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
    engine::PhysicsWorld::Get();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
  }

  engine::GameObject* AddFloor() {
    auto* floor = engine::GameObject::Create("Floor");
    floor->GetTransform().SetPosition({0, -0.5f, 0});
    floor->AddComponent<engine::BoxCollider>()->SetSize({40, 1, 40});
    return floor;
  }

  Varnholt::Strideon::Gameplay::Character* SpawnPuppet() {
    auto* go = engine::Templates::Instantiate("Puppet");
    return go->GetComponent<Varnholt::Strideon::Gameplay::Character>();
  }

  // n physics steps as the game's clock runs them.
  void Steps(int n) {
    for (int i = 0; i < n; ++i) Varnholt::Strideon::Systems::Clock::SimulatePhysics(kStep);
  }
};

}  // namespace puppet_test
