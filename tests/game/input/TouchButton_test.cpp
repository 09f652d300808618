// The touch button under real pointer events: fingers on the touchscreen reach it through
// the canvas's event system; OnDown, OnUp and the colour follow at the input update.
#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/EventSystem.h"
#include "game/input/TouchButton.h"
#include "tests/game/input/TouchFixture.h"

namespace Varnholt::Strideon::Gameplay::Controls::testing {
namespace {

using engine::Vec2;
// Three distinct colours, so a check can tell who set the last one. kScene is given to the graphic
// by the set-up and stays until the button first changes state.
const engine::Vec4 kNormal{0.1f, 0.1f, 0.1f, 1}, kHeld{1, 1, 0, 1}, kScene{0, 0, 1, 1};

class TouchButtonTest : public TouchFixture {
 public:
  void SetUp() override {
    TouchFixture::SetUp();
    engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
    engine::ui::RectTransform& rt = Rect("Button", {640, 360}, {200, 200});
    graphic = rt.GetGameObject().AddComponent<engine::ui::Image>();
    graphic->SetColor(kScene);
    button = rt.GetGameObject().AddComponent<TouchButton>();
    button->Graphic = graphic;
    button->NormalColor = kNormal;
    button->HighlightedColor = kHeld;
    // Each handler appends its event's name to one shared log, so the log shows the order in which
    // the events were raised as well as which ones.
    for (auto* e : {&button->OnDown, &button->OnUp, &button->OnClick}) {
      const char* name = e == &button->OnDown ? "down" : e == &button->OnUp ? "up" : "click";
      e->Add(engine::HandlerKey::Tagged(this, name), [this, name] { log += std::string(log.empty() ? "" : " ") + name; });
    }
  }
  // Returns the log and empties it, so each check sees only what was raised since the last one.
  std::string Take() { return std::exchange(log, ""); }
  engine::ui::Image* graphic = nullptr;
  TouchButton* button = nullptr;
  std::string log;
};

TEST_F(TouchButtonTest, Table) {
  struct Step {
    const char* what;
    std::function<void(TouchButtonTest&)> act;
    const char* events;
    bool pressed;
    engine::Vec4 color;
  };
  // The steps run in sequence on one button, and each starts from the state the one before left.
  // In the first, the flag is set and cleared before an update sees it, so neither down nor up is
  // raised and the scene colour stays.
  const Step steps[] = {
      {"press and release before one update: only a click",
       [](auto& f) {
         f.Down(1, {640, 360});
         f.Up(1);
       },
       "click", false, kScene},
      {"a finger down: pressed, down, highlighted", [](auto& f) { f.Down(2, {640, 360}); }, "down", true, kHeld},
      {"held still: nothing more", [](auto&) {}, "", true, kHeld},
      {"the finger leaves while held: up, no click", [](auto& f) { f.Move(2, {100, 100}); }, "up", false, kNormal},
      {"lifted outside", [](auto& f) { f.Up(2); }, "", false, kNormal},
      {"two fingers down", [](auto& f) {
         f.Down(3, {600, 360});
         f.Down(4, {680, 360});
       }, "down", true, kHeld},
      {"the first lifts: up although the second rests there", [](auto& f) { f.Up(3); }, "click up", false, kNormal},
      {"the second lifts", [](auto& f) { f.Up(4); }, "click", false, kNormal},
  };
  // Clicks are raised with the pointer event and OnUp at the button's update, which gives "click
  // up" when the first of two fingers lifts. Pressed is one flag and not a count of fingers, so
  // that lift ends the press.
  for (const Step& s : steps) {
    s.act(*this);
    Frame();
    EXPECT_EQ(Take(), s.events) << s.what;
    EXPECT_EQ(button->IsPressed, s.pressed) << s.what;
    EXPECT_EQ(graphic->Color(), s.color) << s.what;
  }
}

// Disabling keeps the flag and the last seen state: re-enabled, the first update raises
// what changed meanwhile.
TEST_F(TouchButtonTest, ReEnablingRaisesWhatChangedMeanwhile) {
  Down(1, {640, 360});
  Frame();
  EXPECT_EQ(Take(), "down");
  button->SetEnabled(false);
  engine::PointerEventData data;
  // Called directly, so the flag changes whatever the event system does with a disabled button.
  button->OnPointerUp(data);  // the flag changes while disabled
  Frame();
  EXPECT_EQ(Take(), "");
  EXPECT_FALSE(button->IsPressed);
  // The colour is set by the same update that raises the events, so it stays highlighted although
  // IsPressed is already false.
  EXPECT_EQ(graphic->Color(), kHeld);
  button->SetEnabled(true);
  Frame();
  EXPECT_EQ(Take(), "up");
  EXPECT_EQ(graphic->Color(), kNormal);
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls::testing
