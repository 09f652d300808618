// The gamepad's virtual mouse: the stick moves the cursor, the south button clicks.
#include <gtest/gtest.h>

#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "game/input/GamepadMouse.h"
#include "game/input/MouseController.h"
#include "tests/game/input/TouchFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

using engine::Vec2;

class GamepadMouseTest : public TouchFixture {
 protected:
  void SetUp() override {
    TouchFixture::SetUp();
    engine::Screen::SetHeadlessSize(1920, 1080);
  }
  void TearDown() override {
    engine::Screen::Reset();
    TouchFixture::TearDown();
  }
  GamepadMouse& Make() {
    engine::GameObject* go = engine::GameObject::Create("GamepadMouse");
    go->SetActive(false);
    auto* m = go->AddComponent<GamepadMouse>();
    fake = &Rect("FakeCursor", {0, 0}, {20, 20});
    fake->GetGameObject().SetActive(false);
    m->fakeCursor = fake;
    go->SetActive(true);
    return *m;
  }
  engine::Mouse& AddMouse() { return engine::InputSystem::Get().AddDevice<engine::Mouse>(); }
  void Stick(Vec2 v) { engine::test::QueueStick(*pad, true, v); }
  void South(bool down) { engine::test::QueueControl(*pad, "buttonSouth", down ? 1.0f : 0.0f); }
  engine::ui::RectTransform* fake = nullptr;
};

TEST_F(GamepadMouseTest, FullDeflectionForATenthOfASecondCrossesTheScreenAndIsClamped) {
  GamepadMouse& m = Make();
  EXPECT_EQ(m.VirtualPosition(), Vec2(960, 540));
  Frames(1, 0.1f);
  EXPECT_TRUE(fake->GetGameObject().ActiveSelf()) << "no mouse: the drawn cursor shows";
  Stick({0, 1});
  Frames(1, 0.1f);  // the stick's value arrives; the after-update step moves 1080 px a tenth of a second
  EXPECT_EQ(m.VirtualPosition(), Vec2(960, 1080));
  EXPECT_EQ(fake->Position(), engine::Vec3(960, 1080, 0));
  Stick({-1, 0});
  Frames(1, 0.1f);
  EXPECT_EQ(m.VirtualPosition(), Vec2(0, 1080));
}

TEST_F(GamepadMouseTest, AnOddScreenStartsAtItsTruncatedCentre) {
  engine::Screen::SetHeadlessSize(1919, 1079);
  engine::Mouse& mouse = AddMouse();
  Make();
  EXPECT_EQ(mouse.Position().ReadVec2(), Vec2(959, 539));
}

TEST_F(GamepadMouseTest, NothingIsWrittenUnfocusedWithoutAPadOrWhileTheStickRests) {
  engine::Mouse& mouse = AddMouse();
  GamepadMouse& m = Make();
  Frames(1, 0.1f);
  // The real mouse moves while the stick rests: its position and motion are its own.
  engine::DeviceState s = mouse.CopyState();
  s[mouse.Position().Slot()] = Vec2(100, 200);
  s[mouse.Delta().Slot()] = Vec2(3, 4);
  engine::InputSystem::Get().QueueStateEvent(mouse, s);
  Frames(1, 0.1f);
  EXPECT_EQ(mouse.Position().ReadVec2(), Vec2(100, 200));
  EXPECT_EQ(mouse.Delta().ReadVec2(), Vec2(3, 4));

  // Unfocused: a click changes neither the button nor the flag, the stick moves nothing.
  engine::InputSystem::Get().SetFocus(false);
  South(true);
  Stick({1, 0});
  Frames(30, 0.1f);
  EXPECT_FALSE(m.ClickHeld());
  EXPECT_FALSE(mouse.LeftButton().IsPressed());
  EXPECT_EQ(mouse.Position().ReadVec2(), Vec2(100, 200));
  // Focus back: the three seconds away do not count, one frame's worth does.
  engine::InputSystem::Get().SetFocus(true);
  Frames(1, 0.01f);
  EXPECT_NEAR(mouse.Position().ReadVec2().x, 100 + 10 * 1080 * 0.01f, 1.0f);
  EXPECT_NEAR(mouse.Delta().ReadVec2().x, 10 * 1080 * 0.01f, 1.0f);

  // The pad unplugged: no more writes.
  Stick({0, 0});
  Frames(1, 0.01f);
  engine::InputSystem::Get().RemoveDevice(*pad);
  const Vec2 at = mouse.Position().ReadVec2();
  Frames(5, 0.1f);
  EXPECT_EQ(mouse.Position().ReadVec2(), at);
}

TEST_F(GamepadMouseTest, TheSouthButtonClicksACanvasButtonUnderTheCursor) {
  engine::Screen::SetHeadlessSize(1280, 720);
  engine::Mouse& mouse = AddMouse();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
  engine::ui::RectTransform& rt = Rect("Button", {900, 360}, {120, 60});
  rt.GetGameObject().AddComponent<engine::ui::Image>();
  auto* button = rt.GetGameObject().AddComponent<engine::ui::Button>();
  int clicks = 0;
  button->OnClick.AddListener(engine::HandlerKey::Tagged(this, nullptr), [&] { ++clicks; });
  GamepadMouse& m = Make();
  Frames(1, 0.02f);
  Stick({1, 0});
  Frames(2, 0.02f);  // 2 x 10 x 720 x 0.02 = 288 px: from x 640 to about 900
  Stick({0, 0});
  Frames(1, 0.02f);
  EXPECT_NEAR(mouse.Position().ReadVec2().x, 640 + 288, 30);
  South(true);
  Frames(1, 0.02f);
  EXPECT_TRUE(mouse.LeftButton().IsPressed());
  EXPECT_TRUE(m.ClickHeld());
  South(false);
  Frames(1, 0.02f);
  EXPECT_EQ(clicks, 1) << "clicked under the cursor, not submitted a second time";
  EXPECT_FALSE(mouse.LeftButton().IsPressed());
  m.SetEnabled(false);
  EXPECT_TRUE(engine::ui::EventSystem::Current()->SendNavigationEvents);
  // Gone, it leaves no handler on the process-lived actions.
  MouseActions mouseMap = InputControllers::GetController<MouseController>("MouseController").MouseMap();
  const int handlers = mouseMap.CursorClick().performed.Count();
  engine::DestroyImmediate(&m.GetGameObject());
  EXPECT_EQ(mouseMap.CursorClick().performed.Count(), handlers - 1);
}

// The desktop's play starts by switching the pad pointer off: a button it clicked (a task
// file) must not stay selected, or the stick moving the puppet's foot walks the selection to
// the next control and the south button (the camera's align) clicks it.
TEST_F(GamepadMouseTest, AControlThePointerClickedTakesNoPadInputOnceThePointerIsOff) {
  engine::Screen::SetHeadlessSize(1280, 720);
  AddMouse();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
  int clicks[2] = {0, 0};
  for (int i = 0; i < 2; ++i) {
    engine::ui::RectTransform& rt = Rect(i == 0 ? "Clicked" : "Below", {928, 360.0f - 100 * i}, {120, 60});
    rt.GetGameObject().AddComponent<engine::ui::Image>();
    auto* button = rt.GetGameObject().AddComponent<engine::ui::Button>();
    button->OnClick.AddListener(engine::HandlerKey::Tagged(this, button), [&clicks, i] { ++clicks[i]; });
  }
  GamepadMouse& m = Make();
  Frames(1, 0.02f);
  Stick({1, 0});
  Frames(2, 0.02f);  // to about x 928, over the first button
  Stick({0, 0});
  Frames(1, 0.02f);
  South(true);
  Frames(1, 0.02f);
  South(false);
  Frames(1, 0.02f);
  ASSERT_EQ(clicks[0], 1);

  m.SetEnabled(false);  // play
  for (int i = 0; i < 3; ++i) {
    Stick({0, -1});
    Frames(30, 0.02f);
    Stick({0, 0});
    Frames(2, 0.02f);
    South(true);
    Frames(2, 0.02f);
    South(false);
    Frames(2, 0.02f);
  }
  EXPECT_EQ(clicks[0], 1);
  EXPECT_EQ(clicks[1], 0);
  EXPECT_EQ(engine::ui::EventSystem::Current()->CurrentSelectedGameObject(), nullptr);
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
