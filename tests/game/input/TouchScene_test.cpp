// The touch controls as the puppet's test scene carries them: hidden until a touch, a
// finger dragging the left joystick up lifts the left foot, F1 opens the controls page.
#include <gtest/gtest.h>

#include "engine/scene/Scene.h"
#include "engine/serial/Assets.h"
#include "game/core/Clock.h"
#include "game/input/ControlsPageOpener.h"
#include "game/input/ControlsSettings.h"
#include "game/input/FeetTouchJoystickSquare.h"
#include "game/input/GamepadMouse.h"
#include "game/input/TouchButton.h"
#include "game/puppet/Character.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "tests/game/input/TouchFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

using engine::Vec2;
using Systems::Clock;

class TouchSceneTest : public TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    engine::DestroyImmediate(&canvasRect->GetGameObject());
    Clock::ResetForTests();
    engine::SceneManager::LoadScene("PuppetTest");
    Frames(3, 0.02f);
  }
  void TearDown() override {
    TouchFixture::TearDown();
    Clock::ResetForTests();
  }
  static Vec2 Centre(const engine::ui::RectTransform& rt) {
    auto c = rt.WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
};

TEST_F(TouchSceneTest, ATouchShowsTheControlsAndDraggingTheLeftJoystickUpLiftsTheLeftFoot) {
  auto* loco = engine::FindObjectOfType<GameAgentLocomotion>();
  ASSERT_NE(loco, nullptr);
  FeetTouchJoystickSquare* left = loco->LeftJoystick.Get();
  ASSERT_NE(left, nullptr);
  ASSERT_NE(loco->WalkSingleButton.Get(), nullptr);
  EXPECT_FALSE(left->GetGameObject().ActiveInHierarchy()) << "hidden until the first touch";
  Physics::BodyPart* leftFoot = loco->LeftFoot.Get();
  Physics::BodyPart* rightFoot = loco->RightFoot.Get();
  const float restHeight = leftFoot->BodyPosition().y;

  // The panel starts hidden, 200 below: its bottom still picks fingers up; the handle
  // follows to the top of the area, lifting the foot fully.
  engine::ui::RectTransform* area = left->JoystickArea.Get();
  const Vec2 centre = Centre(*area);
  const float top = area->WorldCorners()[1].y;
  Down(1, {centre.x, std::max(centre.y, 5.0f)});
  Frames(1, 0.02f);
  EXPECT_TRUE(left->GetGameObject().ActiveInHierarchy()) << "shown by the touch";
  EXPECT_TRUE(left->TouchActive());
  Move(1, {centre.x, std::max(top, 300.0f)});
  Frames(40, 0.02f);
  EXPECT_NEAR(left->Output.y, 1, 1e-4f);
  EXPECT_GT(leftFoot->BodyPosition().y, restHeight + 0.1f);
  EXPECT_GT(leftFoot->BodyPosition().y, rightFoot->BodyPosition().y + 0.1f);
  Up(1);
  Frames(1, 0.02f);
  EXPECT_FALSE(left->TouchActive());

  // A key hides them again.
  engine::test::QueueControl(*keyboard, "k", 1);
  Frames(1, 0.02f);
  EXPECT_FALSE(left->GetGameObject().ActiveInHierarchy());
}

TEST_F(TouchSceneTest, F1PausesTheRunWithTheVirtualMouseOnAndGivesItBack) {
  auto* opener = engine::FindObjectOfType<ControlsPageOpener>();
  ASSERT_NE(opener, nullptr);
  GamepadMouse* mouse = opener->Mouse.Get();
  ASSERT_NE(mouse, nullptr);
  EXPECT_FALSE(mouse->IsActiveAndEnabled());
  EXPECT_TRUE(Clock::RunUpdate);
  engine::test::QueueControl(*keyboard, "f1", 1);
  Frames(1, 0.02f);
  EXPECT_TRUE(opener->IsOpen());
  EXPECT_TRUE(opener->Page->ActiveInHierarchy());
  EXPECT_FALSE(Clock::RunUpdate);
  EXPECT_TRUE(mouse->IsActiveAndEnabled());
  EXPECT_FALSE(engine::InputSystem::Get().Platform().WindowGrab());
  engine::test::QueueControl(*keyboard, "f1", 0);
  Frames(1, 0.02f);
  engine::test::QueueControl(*keyboard, "f1", 1);
  Frames(1, 0.02f);
  EXPECT_FALSE(opener->IsOpen());
  EXPECT_TRUE(Clock::RunUpdate);
  EXPECT_FALSE(mouse->IsActiveAndEnabled());
  EXPECT_TRUE(engine::Preferences::HasKey("controls")) << "closing stores the bindings";
}

// On the controls page the pad's stick can stop the pointer on a row: at full deflection
// one frame moves it less than a row is high (it crossed the screen in a tenth of a
// second, jumping rows at every frame).
TEST_F(TouchSceneTest, ThePadsPointerCanStopOnAControlsRow) {
  engine::test::QueueControl(*keyboard, "f1", 1);
  Frames(1, 0.02f);
  auto* page = engine::FindObjectOfType<ControlsSettings>();
  ASSERT_NE(page, nullptr);
  ASSERT_FALSE(page->RebindButtons.empty());
  engine::ui::Button* row = page->RebindButtons.front().Button.Get();
  ASSERT_NE(row, nullptr);
  const auto c = static_cast<engine::ui::RectTransform&>(row->GetGameObject().GetTransform()).WorldCorners();
  const float rowHeight = c[1].y - c[0].y;
  ASSERT_GT(rowHeight, 10);
  GamepadMouse* mouse = engine::FindObjectOfType<ControlsPageOpener>()->Mouse.Get();
  ASSERT_TRUE(mouse->IsActiveAndEnabled());
  for (Vec2 direction : {Vec2(0, -1), Vec2(1, 0), Vec2(0, 1)}) {
    engine::test::QueueStick(*pad, true, direction);
    Frames(1, 1.0f / 60);  // the stick's value arrives
    const Vec2 before = mouse->VirtualPosition();
    Frames(1, 1.0f / 60);
    const float moved = glm::length(mouse->VirtualPosition() - before);
    EXPECT_GT(moved, 0) << "the stick moves the pointer";
    EXPECT_LT(moved, rowHeight) << "one frame at full deflection";
  }
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
