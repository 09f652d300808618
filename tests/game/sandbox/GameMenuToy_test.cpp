// The toy behind the main menu of the scene "Game": a click where no button is throws a
// cube from the menu camera; a click on a button does not.
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Clock.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "game/sandbox/MenuAgentInteractions.h"
#include "game/ui/menu/MenuSaveSelect.h"
#include "tests/support/GameSceneFixture.h"

namespace sandbox_test {
namespace {

using engine::Vec2;
using Varnholt::Strideon::Snippets::MenuAgentInteractions;

class GameMenuToy : public engine::test::GameSceneFixture {
 protected:
  void Click(Vec2 at) {
    engine::Mouse* mouse = engine::InputSystem::Get().CurrentMouse();
    if (!mouse) mouse = &engine::InputSystem::Get().AddDevice<engine::Mouse>();
    for (bool down : {true, false}) {
      engine::DeviceState s = engine::InputSystem::Get().CopyQueuedState(*mouse);
      s[mouse->Position().Slot()] = at;
      s[mouse->LeftButton().Slot()] = Vec2(down ? 1.0f : 0.0f, 0.0f);
      engine::InputSystem::Get().QueueStateEvent(*mouse, s);
      Frames(1);
    }
  }
};

TEST_F(GameMenuToy, AClickBesideTheButtonsThrowsACubeAtThePuppet) {
  engine::InputFrameSystem::Ensure();
  engine::SceneManager::LoadScene("Game");
  Frames(5);
  Settle();
  Frames(240);  // past the loading canvas's fade
  auto toys = engine::FindObjectsOfType<MenuAgentInteractions>();
  ASSERT_EQ(toys.size(), 1u);
  MenuAgentInteractions* toy = toys[0];
  auto walkers = engine::FindObjectsOfType<Varnholt::Strideon::Gameplay::MenuAgentLocomotion>();
  ASSERT_EQ(walkers.size(), 1u);
  EXPECT_EQ(toy->LookTarget.Get(), walkers[0]->LookTarget.Get());
  ASSERT_NE(toy->Cube.Get(), nullptr);
  EXPECT_FALSE(toy->Cube->GetGameObject().ActiveSelf()) << "the template stays off";

  // On the main screen's "Play" button (the overlay canvas: world units are pixels).
  engine::ui::Button* play = nullptr;
  for (auto* b : engine::FindObjectsOfType<engine::ui::Button>())
    if (b->GetGameObject().Name() == "Play") play = b;
  ASSERT_NE(play, nullptr);
  const auto corners = play->GetGameObject().GetComponent<engine::ui::RectTransform>()->WorldCorners();
  Click({(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
  EXPECT_EQ(toy->ThrownCube(), nullptr) << "the button takes the click";
  Click({1100, 250});  // beside the menu
  ASSERT_NE(toy->ThrownCube(), nullptr);
  EXPECT_GT(glm::length(toy->ThrownCube()->Velocity()), 15.0f);
}

}  // namespace
}  // namespace sandbox_test
