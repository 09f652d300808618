// The three foot joysticks driven by fingers on the touchscreen, one frame per step.
#include <gtest/gtest.h>

#include <functional>

#include "game/input/FeetTouchJoystickArc.h"
#include "game/input/FeetTouchJoystickCircular.h"
#include "game/input/FeetTouchJoystickSquare.h"
#include "tests/game/input/TouchFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::Vec4;
// Puts the foot joysticks on a test canvas, moves fingers over them and checks the events raised,
// the output and where the handle is drawn. Finger changes take effect when a frame runs, so a
// frame comes between a change and its check. The two square joysticks hand a finger over by
// knowing each other's touch area; the arc and the circle are built alone inside their tests.
// Events gather in a log that empties when taken, so an expected text covers just the frames since
// the last take.
const Vec4 kNormal{0.2f, 0.2f, 0.2f, 1};
const Vec4 kHeld{1, 0.5f, 0, 1};

Vec2 Flat(const engine::Transform& t) { return {t.Position().x, t.Position().y}; }

class SquareJoystick : public TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    left = &Make("Left", {300, 200});
    right = &Make("Right", {900, 200});
    // The touch areas do not meet: x runs from 100 to 500 on the left and from 700 to 1100 on the
    // right. Each joystick needs the other's area to let go of a finger that slides onto it.
    left->OtherJoystick = right->SensitiveArea;
    right->OtherJoystick = left->SensitiveArea;
  }
  // Picks fingers up in 400 x 300 around `centre`; maps the 200 x 100 inside it.
  FeetTouchJoystickSquare& Make(const std::string& name, Vec2 centre) {
    engine::ui::RectTransform& sensitive = Rect(name, centre, {400, 300});
    engine::ui::RectTransform& area = Rect(name + "Area", centre, {200, 100}, &sensitive);
    engine::ui::RectTransform& handle = Rect(name + "Handle", centre, {40, 40}, &area);
    auto* j = sensitive.GetGameObject().AddComponent<FeetTouchJoystickSquare>();
    j->SensitiveArea = &sensitive;
    j->JoystickArea = &area;
    j->Handle = &handle;
    j->HandleGraphic = handle.GetGameObject().AddComponent<engine::ui::Image>();
    j->NormalColor = kNormal;
    j->HighlightedColor = kHeld;
    return *j;
  }
  FeetTouchJoystickSquare* left = nullptr;
  FeetTouchJoystickSquare* right = nullptr;
};

// Each step: what the fingers do, then one frame; the left joystick's events in it.
TEST_F(SquareJoystick, FrameTable) {
  JoystickLog log(*left);
  struct Step {
    const char* what;
    std::function<void(SquareJoystick&)> act;
    const char* events;
  };
  // The inner area spans x 200 to 400 and y 150 to 250, read as x from -1 to 1 and y from 0 to 1.
  // So 300,200 gives 0.00,0.50 and 250,200 gives -0.50,0.50. A resting finger raises nothing.
  const Step steps[] = {
      {"a finger down inside", [](auto& f) { f.Down(1, {300, 200}); }, "begin drag 0.00,0.50"},
      {"held still", [](auto&) {}, ""},
      {"left edge, bottom", [](auto& f) { f.Move(1, {200, 150}); }, "drag -1.00,0.00"},
      {"right edge, top", [](auto& f) { f.Move(1, {400, 250}); }, "drag 1.00,1.00"},
      {"beyond both rectangles: clamped, still followed", [](auto& f) { f.Move(1, {600, 600}); }, "drag 1.00,1.00"},
      {"back to the centre", [](auto& f) { f.Move(1, {300, 200}); }, "drag 0.00,0.50"},
      {"lifted", [](auto& f) { f.Up(1); }, "end"},
      {"a new finger on the old point still drags", [](auto& f) { f.Down(2, {300, 200}); }, "begin drag 0.00,0.50"},
      {"onto the other joystick", [](auto& f) { f.Move(2, {900, 200}); }, "end"},
      {"two fingers at once: the first slot wins", [](auto& f) {
         f.Down(3, {250, 200});
         f.Down(4, {350, 200});
       }, "begin drag -0.50,0.50"},
      {"the held one lifts: a switch without an end", [](auto& f) { f.Up(3); }, "begin drag 0.50,0.50"},
      {"the other lifts too", [](auto& f) { f.Up(4); }, "end"},
  };
  JoystickLog other(*right);
  for (const Step& s : steps) {
    s.act(*this);
    Frame();
    EXPECT_EQ(log.Take(), s.events) << s.what;
  }
  // Finger 2 went on to the right joystick.
  EXPECT_EQ(other.Take(), "begin drag 0.00,0.50");
}

TEST_F(SquareJoystick, HandleFollowsInsideTheAreaAndRestsBelowThePivot) {
  auto* knob = left->HandleGraphic.Get();
  Down(1, {330, 210});
  Frame();
  EXPECT_NEAR(glm::distance(Flat(*left->Handle), Vec2(330, 210)), 0, 1e-3f);
  EXPECT_EQ(knob->Color(), kHeld);
  EXPECT_TRUE(left->TouchActive());
  Move(1, {100, 500});
  Frame();
  EXPECT_NEAR(glm::distance(Flat(*left->Handle), Vec2(200, 250)), 0, 1e-3f);  // the area's corner
  Up(1);
  Frame();
  // Zero output belongs to the bottom middle of the area, since y runs from 0 upwards; hence the
  // handle rests at y 150 and not at the pivot's 200.
  EXPECT_EQ(left->Output, Vec2(0.0f));
  EXPECT_NEAR(glm::distance(Flat(*left->Handle), Vec2(300, 150)), 0, 1e-3f);
  EXPECT_EQ(knob->Color(), kNormal);
  EXPECT_EQ(left->TrackedTouchId(), -1);
}

TEST_F(SquareJoystick, ForcedOutputShowsOnTheHandleAndRaisesNothing) {
  JoystickLog log(*left);
  // The first component moves the handle sideways and the third moves it up: 1 and 1 put it on the
  // top right corner, at once and without a frame in between.
  left->ForceOutput({1, 0, 1});
  EXPECT_NEAR(glm::distance(Flat(*left->Handle), Vec2(400, 250)), 0, 1e-3f);
  EXPECT_EQ(left->HandleGraphic->Color(), kHeld);
  left->ForceOutput(Vec3(0.0f));
  EXPECT_NEAR(glm::distance(Flat(*left->Handle), Vec2(300, 150)), 0, 1e-3f);
  EXPECT_EQ(left->HandleGraphic->Color(), kNormal);
  EXPECT_EQ(log.Take(), "");
  EXPECT_FALSE(left->TouchActive());
}

TEST_F(SquareJoystick, WithoutOtherJoystickAFingerStaysHeldAnywhere) {
  left->OtherJoystick = nullptr;
  right->SetEnabled(false);
  JoystickLog log(*left);
  Down(1, {300, 200});
  Frame();
  Move(1, {900, 200});
  Frame();
  Move(1, {910, 200});
  Frame();
  // The last move changes no output, as x is already clamped to 1, yet it raises a drag: the event
  // follows the finger's motion, not the value.
  EXPECT_EQ(log.Take(), "begin drag 0.00,0.50 drag 1.00,0.50 drag 1.00,0.50");
}

using ArcJoystick = TouchFixture;

TEST(ArcClampAngle, MovesOntoTheNearerLimitKeepingItsTurn) {
  struct Case {
    // Angles count modulo a full turn: 300 is -60, so it goes to -50, written 310. 410 is the
    // limit 50 one turn on and stays. 180 lies 130 from both limits and goes to the lower one,
    // 310.
    float angle, expected;
  } cases[] = {{300, 310}, {70, 50}, {20, 20}, {-30, -30}, {330, 330}, {50, 50}, {180, 310}, {410, 410}, {-70, -50}};
  for (const Case& c : cases)
    EXPECT_NEAR(FeetTouchJoystickArc::ClampAngle(c.angle, -50, 50), c.expected, 1e-4f) << c.angle;
}

// The pivot at (640, 300); the arm's rest direction up the screen.
TEST_F(ArcJoystick, DirectionAndDistanceGiveTheOutput) {
  engine::ui::RectTransform& own = Rect("Arc", {640, 300}, {1000, 600});
  engine::GameObject* frame = engine::GameObject::Create("ArmFrame");
  frame->GetTransform().SetParent(&own, false);
  frame->GetTransform().SetLocalRotation(engine::math::FromEuler(-90, 0, 180));
  engine::GameObject* guide = engine::GameObject::Create("Guide");
  guide->GetTransform().SetParent(&frame->GetTransform(), false);
  engine::ui::RectTransform& handle = Rect("Handle", {640, 500}, {40, 40}, &own);
  auto* arc = own.GetGameObject().AddComponent<FeetTouchJoystickArc>();
  arc->Guide = &guide->GetTransform();
  arc->Handle = &handle;
  JoystickLog log(*arc);

  // The distance d from the pivot is held between 80 and 200 and gives y as (200 - d) / 120: 140
  // gives 0.5, 50 gives 1, 250 gives 0. The angle is held within 50 degrees either way and divided
  // by 50 for x. The handle is drawn at the held angle and distance, so a finger far to the right
  // puts it 200 sin 50 across and 200 cos 50 up.
  struct Case {
    const char* what;
    Vec2 finger;
    float x, y;
    Vec2 handleAt;
  } cases[] = {
      {"straight along the arm, 250 away", {640, 550}, 0, 0, {640, 500}},
      {"straight along the arm, 50 away", {640, 350}, 0, 1, {640, 380}},
      {"140 away: half way", {640, 440}, 0, 0.5f, {640, 440}},
      {"90 degrees right, far: the arm stops at 50", {1040, 300}, 1, 0, {640 + 200 * 0.766044f, 300 + 200 * 0.642788f}},
      {"90 degrees left, far", {240, 300}, -1, 0, {640 - 200 * 0.766044f, 300 + 200 * 0.642788f}},
  };
  for (const Case& c : cases) {
    Down(1, c.finger);
    Frame();
    EXPECT_NEAR(arc->Output.x, c.x, 1e-3f) << c.what;
    EXPECT_NEAR(arc->Output.y, c.y, 1e-3f) << c.what;
    EXPECT_NEAR(glm::distance(Flat(handle), c.handleAt), 0, 0.05f) << c.what;
    Frame();  // held still: the arc drags every frame
    Up(1);
    Frame();
    // Only the opening word is compared, as the values were checked above with a tolerance. Taking
    // the log also empties it for the next case.
    EXPECT_EQ(log.Take().substr(0, 5), "begin") << c.what;
  }
  // After a release the arm is straight and the handle 200 along it.
  EXPECT_NEAR(glm::distance(Flat(handle), Vec2(640, 500)), 0, 1e-3f);
  EXPECT_EQ(arc->Output, Vec2(0.0f));
  Down(2, {640, 550});
  Frame(2);
  EXPECT_EQ(log.Take(), "begin drag 0.00,0.00 drag 0.00,0.00");
}

using CircularJoystick = TouchFixture;

TEST_F(CircularJoystick, UnitCircleReleaseAndTrackingWhileDisabled) {
  engine::ui::RectTransform& own = Rect("Circular", {1000, 300}, {200, 200});
  engine::ui::RectTransform& handle = Rect("Handle", {1000, 300}, {40, 40}, &own);
  auto* circle = own.GetGameObject().AddComponent<FeetTouchJoystickCircular>();
  circle->Handle = &handle;
  JoystickLog log(*circle);
  EXPECT_EQ(circle->Output, Vec3(0.0f));

  Down(1, {1100, 400});  // the top right corner
  Frame();
  // In units of the radius 100 the corner lies at 1,1, outside the circle, so it is scaled back to
  // length 1: 0.71 on each axis.
  EXPECT_EQ(log.Take(), "begin drag 0.71,0.71,0.00");
  EXPECT_NEAR(glm::distance(Flat(handle), Vec2(1000 + 70.7107f, 300 + 70.7107f)), 0, 1e-2f);
  Move(1, {1000, 300});
  Frame();
  Move(1, {1100, 300});  // the middle of the right edge
  Frame();
  EXPECT_EQ(log.Take(), "drag 0.00,0.00,0.00 drag 1.00,0.00,0.00");
  Up(1);
  Frame();
  EXPECT_EQ(log.Take(), "end");
  // Z is 1 after a release but 0 before the first touch, so the two resting states differ.
  EXPECT_EQ(circle->Output, Vec3(0, 0, 1));
  EXPECT_NEAR(glm::distance(Flat(handle), Vec2(1000, 300)), 0, 1e-3f);

  // Disabled, and its object inactive: it still follows fingers, and a begin clears z.
  circle->SetEnabled(false);
  own.GetGameObject().SetActive(false);
  Down(2, {1000, 350});
  Frame(2);
  EXPECT_EQ(log.Take(), "begin drag 0.00,0.50,0.00 drag 0.00,0.50,0.00");
  // Gone: no handler left behind.
  const int handlers = engine::InputSystem::Get().onAfterUpdate.Count();
  engine::DestroyImmediate(&own.GetGameObject());
  EXPECT_EQ(engine::InputSystem::Get().onAfterUpdate.Count(), handlers - 1);
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
