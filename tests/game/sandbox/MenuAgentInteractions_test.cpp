// The menu toy: taps throw cubes from the camera, the look target follows the newest cube
// or the pointer.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventData.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/sandbox/MenuAgentInteractions.h"
#include "tests/game/sandbox/SandboxFixture.h"

namespace sandbox_test {
namespace {

using Varnholt::Strideon::Snippets::MenuAgentInteractions;

// Checks when a tap throws a cube, how the cube leaves and where the look target goes. SetUp wires
// the toy to an inactive template cube, a look target and the fixture's camera. Tap calls the
// press and release handlers directly, with no frame between them, and ThrownCube then tells
// whether a new cube appeared. The last test sends mouse input through the event system instead,
// so it must run frames for the queued input to arrive.
class ToyTest : public SandboxFixture {
 protected:
  void SetUp() override {
    SandboxFixture::SetUp();
    auto* cube = engine::GameObject::Create("Cube");
    cube->AddComponent<engine::BoxCollider>()->SetSize(Vec3(0.25f));
    cube->AddComponent<engine::Rigidbody>()->SetMass(2.0f);
    cube->SetActive(false);
    look = &engine::GameObject::Create("LookTarget")->GetTransform();
    auto* go = engine::GameObject::Create("Toy");
    toy = go->AddComponent<MenuAgentInteractions>();
    toy->Cube = cube->GetComponent<engine::Rigidbody>();
    toy->Camera = camera;
    toy->LookTarget = look;
  }
  engine::PointerEventData At(Vec2 p) {
    engine::PointerEventData e;
    e.position = p;
    return e;
  }
  void Tap(Vec2 press, Vec2 release) {
    auto down = At(press), up = At(release);
    toy->OnPointerDown(down);
    toy->OnPointerUp(up);
  }
  MenuAgentInteractions* toy = nullptr;
  engine::Transform* look = nullptr;
};

TEST_F(ToyTest, AMoveUnderFivePercentOfTheScreenHeightThrows) {
  engine::Screen::SetResolution(1280, 720, false);  // 720 lines, whatever an earlier test left
  // The limit is 5% of 720 lines, 36 pixels, and a move of exactly 36 does not throw. The row {24,
  // 27} shows that the length counts, not the separate axes: sqrt(576 + 729) is about 36.1.
  struct Case {
    Vec2 move;
    bool throws;
  } cases[] = {{{35, 0}, true}, {{36, 0}, false}, {{0, 35.9f}, true}, {{24, 27}, false}, {{0, 0}, true}};
  for (const Case& c : cases) {
    // A refused tap leaves ThrownCube at the earlier cube, so a changed pointer marks a throw, not
    // a non-null one.
    engine::Rigidbody* before = toy->ThrownCube();
    Tap({600, 300}, Vec2(600, 300) + c.move);
    EXPECT_EQ(toy->ThrownCube() != before, c.throws) << c.move.x << "," << c.move.y;
  }
}

TEST_F(ToyTest, CubeLeavesTheCameraTowardTheReleasePoint) {
  Tap({600, 300}, {630, 300});
  engine::Rigidbody* cube = toy->ThrownCube();
  ASSERT_NE(cube, nullptr);
  EXPECT_TRUE(cube->GetGameObject().ActiveInHierarchy());
  EXPECT_EQ(cube->GetGameObject().GetTransform().Parent(), nullptr);
  // No frame has run since the tap, so the cube has not moved and the positions can be compared
  // exactly.
  EXPECT_EQ(cube->GetTransform().Position(), Vec3(0, 1, -10));
  const Vec3 u = glm::normalize(camera->ScreenPointToRay({630, 300}).direction);
  // The lift is added to the unit direction and the sum is not normalized again: a level ray gives
  // 20 * sqrt(1.04), a speed of about 20.4.
  const Vec3 expected = (u + Vec3(0, 0.2f, 0)) * 20.0f;
  EXPECT_LT(glm::distance(cube->Velocity(), expected), 1e-4f);
  EXPECT_FALSE(toy->Cube->GetGameObject().ActiveSelf()) << "the template stays off";
}

TEST_F(ToyTest, LookTargetRidesTheNewestCubeThenReturnsToThePointer) {
  MouseAt({400, 500});
  Frame();
  EXPECT_LT(glm::distance(look->Position(), camera->ScreenToWorldPoint({400, 500, 8})), 1e-4f);
  Tap({640, 360}, {640, 360});
  engine::Rigidbody* first = toy->ThrownCube();
  Frame(3);
  EXPECT_LT(glm::distance(look->Position(), first->Position()), 1e-5f);
  Tap({800, 360}, {800, 360});
  engine::Rigidbody* second = toy->ThrownCube();
  ASSERT_NE(second, first);
  Frame(2);
  EXPECT_LT(glm::distance(look->Position(), second->Position()), 1e-5f);
  EXPECT_TRUE(first->GetGameObject().ActiveInHierarchy()) << "older cubes are left alone";
  // The first cube is still alive, yet the target must return to the pointer and not to that older
  // cube. Tap does not move the mouse, so it is still at (400, 500).
  engine::DestroyImmediate(&second->GetGameObject());
  Frame();
  EXPECT_LT(glm::distance(look->Position(), camera->ScreenToWorldPoint({400, 500, 8})), 1e-4f);
}

// Through the event system: a press that began elsewhere and is released over the area
// throws nothing; one begun on it throws.
TEST_F(ToyTest, OnlyPressesBegunOnTheAreaCount) {
  auto* events = engine::GameObject::Create("EventSystem");
  events->AddComponent<engine::ui::EventSystem>();
  engine::ui::RectTransform& root = engine::ui::RectTransform::Create("Canvas");
  root.GetGameObject().AddComponent<engine::ui::Canvas>();
  // The right half of the screen (the overlay canvas: a unit is a pixel).
  engine::ui::RectTransform& rt = engine::ui::RectTransform::Create("Area", &root);
  rt.SetAnchors(Vec2(0.0f), Vec2(0.0f), false);
  rt.SetPosition({960, 360, 0});
  rt.SetSizeDelta({640, 720});
  engine::GameObject* area = &rt.GetGameObject();
  area->AddComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0});
  auto* onArea = area->AddComponent<MenuAgentInteractions>();
  onArea->Cube = toy->Cube;
  onArea->Camera = camera;
  Frame();
  MouseAt({630, 300});
  MouseButton(true);
  Frame();
  // The move is 30 pixels, short enough to throw at 720 lines, so what has to prevent a throw is
  // where the press began: x = 630, left of the area's edge at 640.
  MouseAt({660, 300});
  Frame();
  MouseButton(false);
  Frame();
  EXPECT_EQ(onArea->ThrownCube(), nullptr) << "pressed left of the area";
  MouseAt({900, 300});
  MouseButton(true);
  Frame();
  MouseButton(false);
  Frame();
  EXPECT_NE(onArea->ThrownCube(), nullptr);
}

}  // namespace
}  // namespace sandbox_test
