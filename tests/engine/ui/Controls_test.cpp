/*
 * Drives the UI controls through simulated devices, the way a player would reach them. The fixture
 * sets up a mouse, a keyboard, an event system and a canvas; its helpers queue a device state and
 * run a frame, in which the event system passes the input on to the controls. Tests then read
 * values, selection and listener calls. Pressing and releasing take separate frames, and state
 * carries over from one step to the next, so the order of the calls within a test matters.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <functional>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Scrollbar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/render/Image.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

class ControlsTest : public engine::test::EngineFixture {
 protected:
  // The base fixture comes first because the objects below need a running engine. The input system
  // is then emptied, so these two devices are the only ones, and a gamepad is added just by the
  // tests that use it.
  void SetUp() override {
    EngineFixture::SetUp();
    InputSystem::Get().Reset();
    mouse = &InputSystem::Get().AddDevice<Mouse>();
    keyboard = &InputSystem::Get().AddDevice<Keyboard>();
    InputFrameSystem::Ensure();
    events = GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    RectTransform& root = RectTransform::Create("Canvas");
    canvas = root.GetGameObject().AddComponent<Canvas>();
    // Gives the canvas its size before any control is placed on it.
    Canvas::UpdateAll();
  }
  void TearDown() override {
    InputSystem::Get().Reset();
    EngineFixture::TearDown();
  }
  template <class T>
  T& Control(const char* name, Vec2 centre, Vec2 size, Transform* parent = nullptr) {
    // Puts a control at a fixed place on the screen, below the canvas unless another parent is
    // given. The centre is in the same coordinates as MouseAt, so a test can click on the numbers
    // it passed in here.
    RectTransform& rt = RectTransform::Create(name, parent ? parent : &canvas->GetRectTransform());
    // Both anchors lie in one corner, so the size delta is the control's actual size and does not
    // stretch with the parent.
    rt.SetAnchors(Vec2(0.0f), Vec2(0.0f), false);
    rt.SetPosition({centre.x, centre.y, 0});
    rt.SetSizeDelta(size);
    // Added before the control, which uses it as its target graphic: the button test reads
    // TargetGraphic without ever setting it.
    rt.GetGameObject().AddComponent<Image>();
    return *rt.GetGameObject().AddComponent<T>();
  }
  void MouseAt(Vec2 p, bool down) {
    // Starts from the current state, so only the position and the left button change. Whether a
    // call means press, drag or release depends on the button state the call before it left
    // behind.
    DeviceState s = mouse->CopyState();
    s[mouse->Position().Slot()] = p;
    s[mouse->LeftButton().Slot()] = Vec2(down ? 1.0f : 0.0f, 0.0f);
    InputSystem::Get().QueueStateEvent(*mouse, s);
    Frames(1);
  }
  void Click(Vec2 p) {
    MouseAt(p, true);
    MouseAt(p, false);
  }
  // The second frame, with the key up, lets the next call count as a new press, even for the same
  // key.
  void Key(const char* name) {
    engine::test::QueueControl(*keyboard, name, 1);
    Frames(1);
    engine::test::QueueControl(*keyboard, name, 0);
    Frames(1);
  }
  Mouse* mouse = nullptr;
  Keyboard* keyboard = nullptr;
  EventSystem* events = nullptr;
  Canvas* canvas = nullptr;
};

TEST_F(ControlsTest, SliderClampsRoundsAndNotifiesOnlyOnChange) {
  Slider& s = Control<Slider>("Slider", {300, 300}, {200, 20});
  s.SetRange(0, 10);
  std::vector<float> seen;
  // Added after SetRange, so only changes from the cases below are recorded.
  s.OnValueChanged.AddListener(HandlerKey::Tagged(this, nullptr), [&](float v) { seen.push_back(v); });
  struct Case {
    float set;
    bool whole;
    float value;
  };
  const Case cases[] = {{3.5f, false, 3.5f}, {3.5f, false, 3.5f}, {-4, false, 0}, {99, false, 10},
                        {NAN, false, 0},     {2.4f, true, 2},     {2.6f, true, 3}, {7.5f, true, 8}};
  for (const auto& c : cases) {
    s.SetWholeNumbers(c.whole);
    s.SetValue(c.set);
    EXPECT_EQ(s.Value(), c.value) << c.set;
  }
  // Eight values are set but seven notices arrive, as the second 3.5 changes nothing. -4 and 99
  // are reported as the clamped 0 and 10, NAN falls back to 0, and 7.5 rounds up to 8.
  EXPECT_EQ(seen, (std::vector<float>{3.5f, 0, 10, 0, 2, 3, 8}));
  // Dragging across it: the left end is the minimum, the right the maximum.
  MouseAt({210, 300}, true);
  // The slider spans x 200 to 400 for values 0 to 10 and still rounds to whole numbers: 210 is
  // 0.5, which rounds to 1, and 380 is exactly 9.
  EXPECT_EQ(s.Value(), 1);
  MouseAt({380, 300}, true);
  EXPECT_EQ(s.Value(), 9);
  MouseAt({380, 300}, false);
}

TEST_F(ControlsTest, ButtonClicksOnlyWhenInteractableAndTintsItsState) {
  Button& b = Control<Button>("Button", {200, 200}, {100, 40});
  int clicks = 0;
  b.OnClick.AddListener(HandlerKey::Tagged(this, nullptr), [&] { ++clicks; });
  // With no fade the tint is at its final colour right after the click, with no frames to wait
  // for.
  b.Colors.fadeDuration = 0;
  Click({200, 200});
  EXPECT_EQ(clicks, 1);
  // The pointer still rests on the button after the release, so it shows as highlighted.
  EXPECT_EQ(b.State(), SelectionState::Highlighted);
  EXPECT_EQ(b.TargetGraphic->Tint(), b.Colors.highlighted);
  b.SetInteractable(false);
  Click({200, 200});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(b.TargetGraphic->Tint(), b.Colors.disabled);
  // The button's own flag is true again, so the last click can only be stopped by the group.
  b.SetInteractable(true);
  b.GetGameObject().AddComponent<CanvasGroup>()->Interactable = false;
  Click({200, 200});
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, SpriteSwapShowsEachStatesSpriteAndTheImagesOwnOtherwise) {
  Assets::SetRoot(TempDir().string());
  // Four cells of 16 x 16 pixels side by side, one for each sprite named in the JSON below.
  engine::Image png(64, 16, {255, 255, 255, 255});
  png.SavePng((TempDir() / "swap.png").string());
  std::ofstream(TempDir() / "swap.json") << R"({"texture": "swap.png", "sprites": {
    "normal": {"rect": [0, 0, 16, 16]}, "hover": {"rect": [16, 0, 16, 16]},
    "down": {"rect": [32, 0, 16, 16]}, "off": {"rect": [48, 0, 16, 16]}}})";
  Button& b = Control<Button>("Button", {200, 200}, {100, 40});
  auto* img = b.GetGameObject().GetComponent<Image>();
  img->SetSprite(std::string("swap.json#normal"));
  b.Transition = Selectable::TransitionMode::SpriteSwap;
  b.Sprites.highlighted = "swap.json#hover";
  b.Sprites.pressed = "swap.json#down";
  b.Sprites.disabled = "swap.json#off";  // no sprite for selected: the image's own
  struct Step {
    const char* what;
    std::function<void()> act;
    const char* sprite;
  };
  // Each step starts from the state the one before it left, so they cannot be reordered. When the
  // pointer goes, the click has left the button selected, and as that state has no sprite the
  // image shows its own again.
  const Step steps[] = {
      {"pointer over", [&] { MouseAt({200, 200}, false); }, "hover"},
      {"pressed", [&] { MouseAt({200, 200}, true); }, "down"},
      {"released over it", [&] { MouseAt({200, 200}, false); }, "hover"},
      {"pointer gone", [&] { MouseAt({600, 600}, false); }, "normal"},
      {"not interactable", [&] { b.SetInteractable(false); Frames(1); }, "off"},
      {"interactable again", [&] { b.SetInteractable(true); Frames(1); }, "normal"},
  };
  for (const auto& st : steps) {
    st.act();
    // The same name must load as the same sprite for this comparison to hold, so it tests which
    // sprite is shown and not just what it looks like.
    EXPECT_EQ(img->GetSprite(), LoadSprite(std::string("swap.json#") + st.sprite)) << st.what << ": state " << static_cast<int>(b.State());
  }
}

TEST_F(ControlsTest, TogglesInAGroupKeepOneOn) {
  auto* group = canvas->GetGameObject().AddComponent<ToggleGroup>();
  Toggle& a = Control<Toggle>("A", {100, 100}, {40, 40});
  Toggle& b = Control<Toggle>("B", {200, 100}, {40, 40});
  a.SetGroup(group);
  b.SetGroup(group);  // both start on: joining turns the other off
  EXPECT_FALSE(a.IsOn());
  EXPECT_TRUE(b.IsOn());
  // Turning A on turns B off, so the group keeps exactly one on.
  Click({100, 100});
  EXPECT_TRUE(a.IsOn());
  EXPECT_FALSE(b.IsOn());
  Click({100, 100});  // the last one on stays on
  EXPECT_TRUE(a.IsOn());
  // From here a click may turn the last one off, leaving the group with none on.
  group->AllowSwitchOff = true;
  Click({100, 100});
  EXPECT_FALSE(a.IsOn());
  EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ControlsTest, NavigationOverAButtonGridAndEnterClicks) {
  // A 2 x 2 grid: (0,0) top left.
  Button* grid[2][2];
  int clicked = -1;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) {
      // y grows upward, so row 1 lies below row 0: the rows are at 400 and 300, the columns at 200
      // and 350.
      grid[r][c] = &Control<Button>("Cell", {200.0f + 150 * c, 400.0f - 100 * r}, {100, 50});
      // r and c are copied because the listener runs after the loop has ended. Using the button as
      // the tag gives each listener its own key.
      grid[r][c]->OnClick.AddListener(HandlerKey::Tagged(this, grid[r][c]), [&clicked, r, c] { clicked = r * 2 + c; });
    }
  events->SetSelectedGameObject(&grid[0][0]->GetGameObject());
  Key("rightArrow");
  EXPECT_EQ(events->CurrentSelectedGameObject(), &grid[0][1]->GetGameObject());
  Key("downArrow");
  EXPECT_EQ(events->CurrentSelectedGameObject(), &grid[1][1]->GetGameObject());
  Key("rightArrow");  // nothing further right: stays
  EXPECT_EQ(events->CurrentSelectedGameObject(), &grid[1][1]->GetGameObject());
  Key("leftArrow");
  Key("enter");
  // Left from the bottom right cell is row 1, column 0, so its number is 1 * 2 + 0 = 2.
  EXPECT_EQ(clicked, 2);
  EXPECT_EQ(grid[1][0]->State(), SelectionState::Selected);
}

// Takes Cancel for the window it sits on.
class CancelTaker : public Component {
 public:
  // Names the events this component takes; Cancel is the only one, so it stands for the window
  // without getting in the way of clicks or moves.
  unsigned HandledEvents() const override { return kCancel; }
  void OnCancel(BaseEventData&) override { ++cancels; }
  int cancels = 0;
};

TEST_F(ControlsTest, PadNavigatesByDpadAndStickSubmitsBySouthAndCancelReachesTheWindow) {
  auto& pad = InputSystem::Get().AddDevice<Gamepad>();
  RectTransform& window = RectTransform::Create("Window", &canvas->GetRectTransform());
  auto* taker = window.GetGameObject().AddComponent<CancelTaker>();
  Button* row[3];
  int clicked = -1;
  for (int i = 0; i < 3; ++i) {
    // Three buttons in a row at x 200, 350 and 500, all children of the window, so an event that
    // one of them does not take can go up to it.
    row[i] = &Control<Button>("Cell", {200.0f + 150 * i, 400}, {100, 50}, &window);
    row[i]->OnClick.AddListener(HandlerKey::Tagged(this, row[i]), [&clicked, i] { clicked = i; });
  }
  // Lies straight under the middle button, so down from there and up again have one clear target.
  Button& below = Control<Button>("Below", {350, 250}, {100, 50}, &window);
  auto press = [&](const char* control) {
    engine::test::QueueControl(pad, control, 1);
    Frames(1);
    engine::test::QueueControl(pad, control, 0);
    Frames(1);
  };
  // Brings the stick back to the centre after each push, so the next push counts as a new move and
  // not as the same one still held.
  auto stick = [&](Vec2 v) {
    engine::test::QueueStick(pad, true, v);
    Frames(1);
    engine::test::QueueStick(pad, true, {0, 0});
    Frames(1);
  };
  events->SetSelectedGameObject(&row[0]->GetGameObject());
  press("dpad/right");
  EXPECT_EQ(events->CurrentSelectedGameObject(), &row[1]->GetGameObject());
  stick({1, 0});
  EXPECT_EQ(events->CurrentSelectedGameObject(), &row[2]->GetGameObject());
  stick({-1, 0});
  EXPECT_EQ(events->CurrentSelectedGameObject(), &row[1]->GetGameObject());
  press("dpad/down");
  EXPECT_EQ(events->CurrentSelectedGameObject(), &below.GetGameObject());
  stick({0, 1});
  EXPECT_EQ(events->CurrentSelectedGameObject(), &row[1]->GetGameObject());
  press("buttonSouth");
  // Shows that south clicks the selected button, here the middle one, and not the one selected at
  // the start.
  EXPECT_EQ(clicked, 1);
  // Cancel goes from the selected button up to the window; the button is not clicked.
  clicked = -1;
  press("buttonEast");
  EXPECT_EQ(taker->cancels, 1);
  // The keyboard's Cancel key has to take the same way up to the window as the pad's east button.
  Key("escape");
  EXPECT_EQ(taker->cancels, 2);
  EXPECT_EQ(clicked, -1);
  // Nothing selected: Cancel goes nowhere.
  events->SetSelectedGameObject(nullptr);
  press("buttonEast");
  EXPECT_EQ(taker->cancels, 2);
}

// A menu that names no first control: with the menu as the navigation area, a pad's first
// move selects the control a reader meets first there (nearest the top left corner),
// skipping disabled, off-screen and outside ones; once its screen is switched off, the next
// move picks on the screen shown then. Without an area (a run being played with the same
// pad) a move selects nothing, so the pad's south button clicks nothing.
TEST_F(ControlsTest, APadsFirstMoveSelectsTheTopLeftControlOfTheMenuScreenShown) {
  auto& pad = InputSystem::Get().AddDevice<Gamepad>();
  auto press = [&](const char* control) {
    engine::test::QueueControl(pad, control, 1);
    Frames(1);
    engine::test::QueueControl(pad, control, 0);
    Frames(1);
  };
  RectTransform& menu = RectTransform::Create("Menu", &canvas->GetRectTransform());
  RectTransform& first = RectTransform::Create("FirstScreen", &menu);
  RectTransform& second = RectTransform::Create("SecondScreen", &menu);
  Button& outside = Control<Button>("Outside", {20, 710}, {30, 20});  // not the menu's
  // Higher up than Play but far to the right, so choosing by height alone would pick the wrong
  // control.
  Button& corner = Control<Button>("Corner", {1200, 690}, {120, 40}, &first);  // top right
  Button& play = Control<Button>("Play", {200, 520}, {300, 50}, &first);
  Control<Button>("Settings", {200, 450}, {300, 50}, &first);
  // This one and the off-screen button below both lie further up and to the left than Play, so
  // they would win if they were not skipped.
  Button& off = Control<Button>("Disabled", {60, 700}, {100, 30}, &first);
  off.SetInteractable(false);
  Control<Button>("Offscreen", {-400, 700}, {100, 30}, &first);
  int clicked = 0;
  play.OnClick.AddListener(HandlerKey::Tagged(this, nullptr), [&] { ++clicked; });
  outside.OnClick.AddListener(HandlerKey::Tagged(this, &outside), [&] { ++clicked; });
  Control<Button>("NewGame", {1100, 640}, {200, 40}, &second);
  Button& back = Control<Button>("Back", {300, 660}, {200, 40}, &second);
  // Only one screen is shown at a time; the second one's buttons must not be found while it is
  // off.
  second.GetGameObject().SetActive(false);

  // No navigation area is set yet, so neither the move nor the button after it may reach a
  // control, although several are on screen.
  press("dpad/down");
  press("buttonSouth");
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
  EXPECT_EQ(clicked, 0);

  events->NavigationArea = &menu.GetGameObject();
  press("buttonSouth");  // nothing selected yet: no click anywhere
  EXPECT_EQ(clicked, 0);
  // The first move only selects. It does not also step down, which would have ended on Settings,
  // right below Play.
  press("dpad/down");
  EXPECT_EQ(events->CurrentSelectedGameObject(), &play.GetGameObject());
  press("buttonSouth");
  EXPECT_EQ(clicked, 1);
  EXPECT_NE(events->CurrentSelectedGameObject(), &corner.GetGameObject());

  // Play is still the selected control when its screen goes, and a hidden selection must not be
  // where the next move starts.
  first.GetGameObject().SetActive(false);
  second.GetGameObject().SetActive(true);
  press("dpad/down");
  // Back is chosen over NewGame: it is both higher and nearer to the left edge.
  EXPECT_EQ(events->CurrentSelectedGameObject(), &back.GetGameObject());

  second.GetGameObject().SetActive(false);
  menu.GetGameObject().SetActive(false);  // the menu gone, its area goes with it
  press("dpad/down");
  EXPECT_EQ(events->CurrentSelectedGameObject(), nullptr);
}

TEST_F(ControlsTest, ScrollbarOnItsOwnJumpsDragsStepsAndMovesItsHandle) {
  // The bar spans x 200..400; its handle is a quarter of it.
  Scrollbar& bar = Control<Scrollbar>("Bar", {300, 100}, {200, 20});
  RectTransform& handle = RectTransform::Create("Handle", &bar.GetTransform());
  handle.SetSizeDelta({0, 0});
  bar.HandleRect = &handle;
  // A quarter of the bar is handle, which leaves three quarters of it as the way the handle can
  // travel.
  bar.SetSize(0.25f);
  std::vector<float> seen;
  bar.OnValueChanged.AddListener(HandlerKey::Tagged(this, nullptr), [&](float v) { seen.push_back(v); });
  EXPECT_EQ(handle.AnchorMin().x, 0);
  EXPECT_EQ(handle.AnchorMax().x, 0.25f);
  // A press beside the handle centres it there; a drag by the handle keeps the grab point.
  MouseAt({300, 100}, true);
  // x 300 is the middle of the bar. Centred there, the handle starts at 0.375, and 0.375 of a
  // travel of 0.75 is 0.5.
  EXPECT_FLOAT_EQ(bar.Value(), 0.5f);
  EXPECT_FLOAT_EQ(handle.AnchorMin().x, 0.375f);
  EXPECT_FLOAT_EQ(handle.AnchorMax().x, 0.625f);
  MouseAt({340, 100}, true);
  // x 340 is 0.7 along the bar. The handle was grabbed at its centre, so half its size, 0.125,
  // comes off before dividing by the travel, giving about 0.767.
  EXPECT_NEAR(bar.Value(), (0.7f - 0.125f) / 0.75f, 1e-5f);
  MouseAt({500, 100}, true);  // past the end: clamped
  EXPECT_EQ(bar.Value(), 1);
  EXPECT_FLOAT_EQ(handle.AnchorMin().x, 0.75f);
  MouseAt({500, 100}, false);
  // One notice each for the press and the two drags; letting go changes nothing and adds none.
  EXPECT_EQ(seen.size(), 3u);
  // Whole steps, and arrows along the bar move a step.
  bar.NumberOfSteps = 5;
  bar.SetValue(0.3f);
  // Five steps lie at 0, 0.25, 0.5, 0.75 and 1, and 0.3 goes to the nearest.
  EXPECT_EQ(bar.Value(), 0.25f);
  events->SetSelectedGameObject(&bar.GetGameObject());
  Key("rightArrow");
  EXPECT_EQ(bar.Value(), 0.5f);
  Key("leftArrow");
  Key("leftArrow");
  EXPECT_EQ(bar.Value(), 0.0f);
  Key("leftArrow");  // at the end: no change, no notice
  // Three notices from the mouse, one from SetValue and three from the arrow keys.
  const std::vector<float> notified = {0.5f, (0.7f - 0.125f) / 0.75f, 1, 0.25f, 0.5f, 0.25f, 0};
  ASSERT_EQ(seen.size(), notified.size());
  for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], notified[i], 1e-5f) << i;
  // Right to left mirrors the handle.
  bar.Direction = SliderDirection::RightToLeft;
  bar.SetValue(1);
  // The value is 1, but the handle sits where it was at 0 when the bar ran left to right.
  EXPECT_EQ(handle.AnchorMin().x, 0);
  EXPECT_EQ(handle.AnchorMax().x, 0.25f);
}

TEST_F(ControlsTest, ScrollViewDragsAndWheelsWithinItsBounds) {
  RectTransform& viewRt = RectTransform::Create("View", &canvas->GetRectTransform());
  viewRt.SetAnchors(Vec2(0.0f), Vec2(0.0f), false);
  viewRt.SetPosition({300, 300, 0});
  viewRt.SetSizeDelta({200, 200});
  viewRt.GetGameObject().AddComponent<Image>();
  auto* scroll = viewRt.GetGameObject().AddComponent<ScrollRect>();
  RectTransform& content = RectTransform::Create("Content", &viewRt);
  // Anchored along the top edge with the pivot there too, so an anchored y of 0 shows the top, and
  // a larger y moves the content up to show what is further down.
  content.SetAnchors({0, 1}, {1, 1}, false);
  content.SetPivot({0.5f, 1});
  content.SetSizeDelta({0, 1000});
  content.SetAnchoredPosition({0, 0});
  scroll->Content = &content;
  EXPECT_FLOAT_EQ(scroll->NormalizedPosition().y, 1);  // at the top
  // Dragging up by 100 px shows what is below.
  MouseAt({300, 300}, true);
  // This move starts the drag, so the first 50 pixels are used up and only those after it move the
  // content.
  MouseAt({300, 350}, true);
  MouseAt({300, 400}, true);
  MouseAt({300, 400}, false);
  EXPECT_NEAR(content.AnchoredPosition().y, 50, 1e-3f);  // from where the drag began (350) to 400
  // The wheel, and clamping at both ends.
  InputSystem::Get().QueueStateEvent(*mouse, [&] {
    // Copies the last state, so the pointer stays over the view and only the wheel changes.
    DeviceState s = mouse->CopyState();
    s[mouse->Scroll().Slot()] = Vec2(0, 100);
    return s;
  }());
  Frames(1);
  // A positive wheel step scrolls back towards the top; from 50 it would go past it and stops at
  // 0.
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 0);
  scroll->SetVerticalNormalizedPosition(0);
  // Content of 1000 in a view of 200 leaves 800 to scroll. The normalized value runs from 1 at the
  // top to 0 at the bottom, so 0.5 gives 400.
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 800);
  scroll->SetVerticalNormalizedPosition(0.5f);
  EXPECT_FLOAT_EQ(content.AnchoredPosition().y, 400);
}

TEST_F(ControlsTest, PersistentListenersFromASceneFile) {
  // The button's listener names its target by id and its method by string, with false as the fixed
  // argument, so no code has to connect them. Both objects are roots, built in the order they are
  // written.
  auto doc = SceneFile::Parse(R"({"objects": [
    {"id": 1, "name": "Window", "components": [{"type": "RectTransform", "fields": {}}]},
    {"id": 2, "name": "Close", "components": [
      {"type": "RectTransform", "fields": {"SizeDelta": [100, 100]}},
      {"type": "Button", "id": 3, "fields": {"OnClick": [
        {"Target": {"ref": 1}, "Method": "SetActive", "Mode": 2, "Bool": false}]}}]}]})", "w.json");
  auto roots = SceneFile::Build(doc, "w.json", SceneManager::ActiveScene());
  auto* button = roots[1]->GetComponent<Button>();
  ASSERT_NE(button, nullptr);
  // Calls the listener directly, without a pointer or a canvas, neither of which this document
  // has.
  button->Press();
  EXPECT_FALSE(roots[0]->ActiveSelf());
  // A copy's listener targets the copy's own objects.
  auto bad = SceneFile::Parse(R"({"objects": [{"id": 1, "name": "B", "components": [
      {"type": "Button", "id": 2, "fields": {"OnClick": [{"Target": {"ref": 2}, "Method": "Nope"}]}}]}]})", "bad.json");
  try {
    // A method name the target does not know has to fail while the scene is built, not later when
    // someone presses the button.
    SceneFile::Build(bad, "bad.json", SceneManager::ActiveScene());
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    // The message has to name the method as well as the file, so that a reader can find the wrong
    // entry.
    EXPECT_NE(std::string(e.what()).find("Nope"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::ui
