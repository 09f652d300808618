// The toy in the Menu scene with real physics: a tap on the menu puppet's chest throws a
// cube that hits it and makes it stagger.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "game/sandbox/MenuAgentInteractions.h"
#include "tests/support/EngineFixture.h"

namespace sandbox_test {
namespace {

using engine::Vec2;
using engine::Vec3;
using Varnholt::Strideon::Gameplay::MenuAgentLocomotion;
using Varnholt::Strideon::Snippets::MenuAgentInteractions;

// Loads the Menu scene, lets it run, then clicks on the spot where the puppet's chest appears on
// screen and follows the thrown cube for half a second. The fixture supplies a clean clock, fresh
// input and a mouse whose states are queued and taken up by the next frame. The test uses the
// scene's own walker and toy, which must share one look target, and judges the hit by distance and
// by the change in the chest's velocity.
constexpr float kFrame = 1.0f / 60.0f;

class MenuToyScene : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
    engine::InputSystem::Get().Reset();
    engine::InputFrameSystem::Ensure();
    mouse = &engine::InputSystem::Get().AddDevice<engine::Mouse>();
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    EngineFixture::TearDown();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
  }
  void Mouse(Vec2 at, bool down) {
    // Starting from the queued state keeps the mouse's other controls as they were, since a whole
    // device state is sent.
    engine::DeviceState s = engine::InputSystem::Get().CopyQueuedState(*mouse);
    s[mouse->Position().Slot()] = at;
    s[mouse->LeftButton().Slot()] = Vec2(down ? 1.0f : 0.0f, 0.0f);
    engine::InputSystem::Get().QueueStateEvent(*mouse, s);
  }
  engine::Mouse* mouse = nullptr;
};

TEST_F(MenuToyScene, TapAtTheChestHitsItWithinHalfASecondAndItStaggers) {
  engine::SceneManager::LoadScene("Menu");
  // Two seconds of simulation come before the aim is taken, so the puppet has left its loaded pose
  // to the physics by then.
  Frames(120, kFrame);
  auto walkers = engine::FindObjectsOfType<MenuAgentLocomotion>();
  auto toys = engine::FindObjectsOfType<MenuAgentInteractions>();
  ASSERT_EQ(walkers.size(), 1u);
  ASSERT_EQ(toys.size(), 1u);
  MenuAgentLocomotion* walker = walkers[0];
  MenuAgentInteractions* toy = toys[0];
  ASSERT_EQ(toy->LookTarget.Get(), walker->LookTarget.Get()) << "one look target for both";
  engine::Rigidbody& chest = *walker->Chest->Body;
  const Vec3 aim = toy->Camera->WorldToScreenPoint(chest.Position());
  Mouse({aim.x, aim.y}, true);
  Frames(1, kFrame);
  Mouse({aim.x, aim.y}, false);
  // Taken before the frame that handles the release, so the reference velocity holds nothing of
  // the cube's impact.
  const Vec3 before = chest.Velocity();
  Frames(1, kFrame);
  engine::Rigidbody* cube = toy->ThrownCube();
  ASSERT_NE(cube, nullptr) << "the tap threw a cube";
  float nearest = 1e9f;
  bool staggered = false;
  for (int i = 0; i < 30; ++i) {  // half a second
    Frames(1, kFrame);
    // The distance runs between the cube's position and a part's centre of mass, so even a
    // touching cube stays some way from zero.
    for (auto& part : walker->Character->BodyParts->BodyParts)
      nearest = std::min(nearest, glm::distance(cube->Position(), part->Body->WorldCenterOfMass()));
    // The result is latched because the chest may regain its earlier velocity before the half
    // second is over.
    staggered = staggered || glm::length(chest.Velocity() - before) > 0.5f;
    EXPECT_LT(glm::distance(walker->LookTarget->Position(), cube->Position()), 1e-4f);
  }
  EXPECT_LT(nearest, 0.35f) << "the cube reached the puppet";
  EXPECT_TRUE(staggered);
}

}  // namespace
}  // namespace sandbox_test
