// The toy behind the main menu of the scene "Game": a click where no button is throws a
// cube from the menu camera; a click on a button does not.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPart.h"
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
  // The scene "Game" as a bare start shows it: settled, then `frames` more frames.
  void StartGame(int frames) {
    engine::InputFrameSystem::Ensure();
    engine::SceneManager::LoadScene("Game");
    Frames(5);
    Settle();
    Frames(frames);
  }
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
  // Right of every button on screen, halfway to the screen's edge, at any resolution.
  static Vec2 BesideTheMenu() {
    const float width = static_cast<float>(engine::Screen::Width());
    float right = 0;
    for (auto* b : engine::FindObjectsOfType<engine::ui::Button>()) {
      if (!b->GetGameObject().ActiveInHierarchy()) continue;
      const auto corners = b->GetGameObject().GetComponent<engine::ui::RectTransform>()->WorldCorners();
      if (corners[0].x < width && corners[2].x > 0) right = std::max(right, corners[2].x);
    }
    return {(right + width) / 2, engine::Screen::Height() / 3.0f};
  }
};

TEST_F(GameMenuToy, AClickBesideTheButtonsThrowsACubeAtThePuppet) {
  StartGame(240);  // past the loading canvas's fade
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
  Click(BesideTheMenu());
  ASSERT_NE(toy->ThrownCube(), nullptr);
  EXPECT_GT(glm::length(toy->ThrownCube()->Velocity()), 15.0f);
}

// The game's first start wakes the task's puppet with the other roots, and its reset holds
// physics until a foot input; the menu shown then must still walk its puppet and let a
// thrown cube fly, as it does after a return from the desktop.
TEST_F(GameMenuToy, TheMenusPuppetWalksAndAThrownCubeFliesFromTheFirstStart) {
  StartGame(120);  // past the loading canvas's fade
  auto walkers = engine::FindObjectsOfType<Varnholt::Strideon::Gameplay::MenuAgentLocomotion>();
  ASSERT_EQ(walkers.size(), 1u);
  auto* hips = walkers[0]->Hips.Get();
  ASSERT_NE(hips, nullptr);
  // Its walk starts with a sway in place, so what counts is the ground its hips cover.
  float travel = 0;
  engine::Vec3 last = hips->TransformPosition();
  for (int i = 0; i < 60; ++i) {
    Frames(10);
    const engine::Vec3 now = hips->TransformPosition();
    travel += glm::length(engine::Vec2(now.x - last.x, now.z - last.z));
    last = now;
  }
  EXPECT_GT(travel, 0.4f) << "the menu's puppet stands frozen in its start pose";

  auto toys = engine::FindObjectsOfType<MenuAgentInteractions>();
  ASSERT_EQ(toys.size(), 1u);
  Click(BesideTheMenu());
  engine::Rigidbody* cube = toys[0]->ThrownCube();
  ASSERT_NE(cube, nullptr);
  const engine::Vec3 thrownAt = cube->Position();
  Frames(30);
  EXPECT_GT(glm::length(cube->Position() - thrownAt), 2.0f)
      << "the thrown cube hangs where it was thrown";
}

}  // namespace
}  // namespace sandbox_test
