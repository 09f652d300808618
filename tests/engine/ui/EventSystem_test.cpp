// The pointer routing table: device input injected as state events (the mouse
// rows write the mouse's state the way the virtual mouse does), one frame each.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "tests/support/DeviceInput.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

// Points at the running test's log between SetUp and TearDown and is null outside that span, so a
// Recorder that hears an event then drops it instead of writing to a log that is gone.
std::vector<std::string>* gLog = nullptr;

// Logs every pointer event it takes as "name:event".
class Recorder : public Component {
 public:
  // The mask HandledEvents reports. An event left out of it goes to the nearest ancestor that
  // takes it, and 0 makes the object transparent to handling while its Image can still be hit.
  unsigned takes = kAllPointerEvents;
  // Runs after the event is logged, so a callback that destroys or hides the object still leaves
  // the event that triggered it in the log.
  std::function<void(const char*)> onEvent;
  unsigned HandledEvents() const override { return takes; }
  void Log(const char* what) {
    if (gLog) gLog->push_back(GetGameObject().Name() + ":" + what);
    if (onEvent) onEvent(what);
  }
  void OnPointerEnter(PointerEventData&) override { Log("enter"); }
  void OnPointerExit(PointerEventData&) override { Log("exit"); }
  void OnPointerDown(PointerEventData&) override { Log("down"); }
  void OnPointerUp(PointerEventData&) override { Log("up"); }
  void OnPointerClick(PointerEventData& d) override {
    Log("click");
    clickCount = d.clickCount;
  }
  void OnBeginDrag(PointerEventData&) override { Log("begindrag"); }
  void OnDrag(PointerEventData&) override { Log("drag"); }
  void OnEndDrag(PointerEventData&) override { Log("enddrag"); }
  void OnScroll(PointerEventData&) override { Log("scroll"); }
  int clickCount = 0;
};

// Each test places boxes, feeds device states one frame at a time and compares the exact event
// order as one string.
class PointerRouting : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    // The base fixture comes up first, then input is reset so that only the two devices added here
    // exist. The canvas is updated once before a test places boxes on it in screen pixels.
    EngineFixture::SetUp();
    InputSystem::Get().Reset();
    mouse = &InputSystem::Get().AddDevice<Mouse>();
    touch = &InputSystem::Get().AddDevice<Touchscreen>();
    InputFrameSystem::Ensure();
    gLog = &log;
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    RectTransform& root = RectTransform::Create("Canvas");
    canvas = root.GetGameObject().AddComponent<Canvas>();
    Canvas::UpdateAll();
  }
  void TearDown() override {
    // Cleared before the base fixture tears down, so events raised while objects go away are not
    // logged.
    gLog = nullptr;
    InputSystem::Get().Reset();
    EngineFixture::TearDown();
  }
  // A box at a centre in screen pixels (the overlay canvas: 1 unit = 1 pixel).
  Recorder& Box(const char* name, Vec2 centre, Vec2 size, Transform* parent = nullptr, bool recorder = true) {
    Transform* p = parent ? parent : &canvas->GetRectTransform();
    RectTransform& rt = RectTransform::Create(name, p);
    // Both anchors sit on one point, so the size delta is the full size of the box and does not
    // depend on the parent's size.
    rt.SetAnchors(Vec2(0.0f), Vec2(0.0f), false);
    rt.SetPosition({centre.x, centre.y, 0});
    rt.SetSizeDelta(size);
    rt.GetGameObject().AddComponent<Image>();
    auto* r = rt.GetGameObject().AddComponent<Recorder>();
    // The Recorder stays on the object with an empty mask, so the returned reference is valid in
    // either case.
    if (!recorder) r->takes = 0;
    return *r;
  }
  void MouseAt(Vec2 p, bool down) {
    // Starting from a copy of the present state leaves the slots not written here as they were.
    // The frame run at the end means two calls are two updates: a second call with down still true
    // is a held button, not a new press.
    DeviceState s = mouse->CopyState();
    s[mouse->Position().Slot()] = p;
    s[mouse->LeftButton().Slot()] = Vec2(down ? 1.0f : 0.0f, 0.0f);
    InputSystem::Get().QueueStateEvent(*mouse, s);
    Frames(1);
  }
  void Scroll(Vec2 d) {
    // Position and button come from the copied state, so the scroll goes to whatever lies under
    // the pointer's last place.
    DeviceState s = mouse->CopyState();
    s[mouse->Scroll().Slot()] = d;
    InputSystem::Get().QueueStateEvent(*mouse, s);
    Frames(1);
  }
  std::string Log() {
    std::string s;
    for (auto& e : log) s += (s.empty() ? "" : " ") + e;
    // Reading empties the log, so each expectation sees only what came after the previous call. A
    // bare Log() throws events away.
    log.clear();
    return s;
  }
  Mouse* mouse = nullptr;
  Touchscreen* touch = nullptr;
  Canvas* canvas = nullptr;
  std::vector<std::string> log;
};

TEST_F(PointerRouting, TopmostWinsAndPassThroughRules) {
  Recorder& back = Box("Back", {200, 200}, {200, 200});
  // Front is created after Back under the same parent and so lies on top. It covers 150..250 on
  // both axes, inside Back's 100..300.
  Recorder& front = Box("Front", {200, 200}, {100, 100});
  MouseAt({200, 200}, false);
  MouseAt({200, 200}, true);
  MouseAt({200, 200}, false);
  EXPECT_EQ(Log(), "Front:enter Front:down Front:up Front:click");
  // This point is outside both boxes, so Front gets its exit here and the next part starts with
  // nothing entered.
  MouseAt({10, 10}, false);
  Log();
  // Raycast target off: the front one lets the pointer through.
  front.GetGameObject().GetComponent<Image>()->RaycastTarget = false;
  MouseAt({200, 200}, true);
  MouseAt({200, 200}, false);
  EXPECT_EQ(Log(), "Back:enter Back:down Back:up Back:click");
  // A group that does not block raycasts does the same.
  front.GetGameObject().GetComponent<Image>()->RaycastTarget = true;
  front.GetGameObject().AddComponent<CanvasGroup>()->BlocksRaycasts = false;
  // The pointer never left Back since the last release, which is why no second enter is expected.
  MouseAt({201, 200}, true);
  MouseAt({201, 200}, false);
  EXPECT_EQ(Log(), "Back:down Back:up Back:click");
  (void)back;
}

TEST_F(PointerRouting, EnterExitAcrossNestingAndNearestHandler) {
  Recorder& window = Box("Window", {300, 300}, {300, 300});
  Recorder& body = Box("Body", {300, 300}, {200, 200}, &window.GetTransform(), false);  // takes nothing
  Box("Button", {300, 300}, {50, 50}, &body.GetTransform());
  // The window spans 150..450, the body 200..400 and the button 275..325, so x = 180 is in the
  // window alone, and (260, 260) further down is in the body but not the button.
  MouseAt({180, 300}, false);  // the window only
  EXPECT_EQ(Log(), "Window:enter");
  MouseAt({300, 300}, false);  // into the button through the body: the window stays entered
  EXPECT_EQ(Log(), "Button:enter");
  // A press on the body goes to the window, the nearest handler above it.
  MouseAt({260, 260}, false);
  EXPECT_EQ(Log(), "Button:exit");
  MouseAt({260, 260}, true);
  MouseAt({260, 260}, false);
  EXPECT_EQ(Log(), "Window:down Window:up Window:click");
  MouseAt({1000, 700}, false);
  EXPECT_EQ(Log(), "Window:exit");
}

TEST_F(PointerRouting, UpGoesToThePressTargetAndClickOnlyOverIt) {
  // Neither takes drags.
  Box("A", {100, 100}, {80, 80}).takes = kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kPointerClick;
  Box("B", {400, 100}, {80, 80}).takes = kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kPointerClick;
  // A spans x 60..140 and B 360..440. The release over B still sends the up to A, which was
  // pressed, and neither gets a click.
  MouseAt({100, 100}, true);
  MouseAt({400, 100}, true);  // moved away, still held
  MouseAt({400, 100}, false);
  EXPECT_EQ(Log(), "A:enter A:down A:exit B:enter A:up");
  // Back over it before the release: a click.
  MouseAt({100, 100}, true);
  // x = 300 lies between the boxes, so A is exited while held. Returning to 101 enters it again,
  // and the release there counts as a click.
  MouseAt({300, 100}, true);
  MouseAt({101, 100}, true);
  MouseAt({101, 100}, false);
  EXPECT_EQ(Log(), "B:exit A:enter A:down A:exit A:enter A:up A:click");
}

// A click shorter than a frame (a slow frame, or a script's press and release due
// together): both states arrive in one update and the click still lands, once.
TEST_F(PointerRouting, AMouseClickInsideOneUpdateClicks) {
  Box("A", {100, 100}, {80, 80}).takes = kPointerEnter | kPointerExit | kPointerDown | kPointerUp | kPointerClick;
  MouseAt({300, 300}, false);
  // Both states are queued before the single frame below, unlike MouseAt, which runs a frame for
  // each state.
  for (bool down : {true, false}) {
    DeviceState s = mouse->CopyState();
    s[mouse->Position().Slot()] = Vec2(100, 100);
    s[mouse->LeftButton().Slot()] = Vec2(down ? 1.0f : 0.0f, 0.0f);
    InputSystem::Get().QueueStateEvent(*mouse, s);
  }
  Frames(1);
  EXPECT_EQ(Log(), "A:enter A:down A:up A:click");
  Frames(2);
  EXPECT_EQ(Log(), "") << "counted in its own frame only";
}

TEST_F(PointerRouting, DragStartsPastTheThreshold) {
  Box("Handle", {200, 200}, {200, 200});
  MouseAt({200, 200}, true);
  MouseAt({205, 200}, true);  // under 10 px
  EXPECT_EQ(Log(), "Handle:enter Handle:down");
  // Now 15 px from the press, past the threshold. Handle takes both the press and the drag and is
  // still under the pointer at release, so it gets its click as well, with the end of the drag
  // last.
  MouseAt({215, 200}, true);
  MouseAt({225, 200}, true);
  MouseAt({225, 200}, false);
  EXPECT_EQ(Log(), "Handle:begindrag Handle:drag Handle:drag Handle:up Handle:click Handle:enddrag");
}

TEST_F(PointerRouting, AListDraggedByARowsButtonScrollsWithoutAClick) {
  Recorder& list = Box("List", {300, 300}, {300, 300});
  list.takes = kBeginDrag | kDrag | kEndDrag | kScroll;
  Recorder& row = Box("RowButton", {300, 300}, {100, 40}, &list.GetTransform());
  row.takes = kPointerDown | kPointerUp | kPointerClick;
  // The row takes the press but no drags, so the drag goes to the list above it. Because the two
  // targets differ, the row is sent its up when the drag begins and gets no click, though the
  // button is released later.
  MouseAt({300, 300}, true);
  MouseAt({300, 330}, true);
  MouseAt({300, 340}, false);
  EXPECT_EQ(Log(), "RowButton:down List:begindrag RowButton:up List:drag List:enddrag");
  // The pointer rests at y = 340, below or above nothing of the row, which spans 280..320, so the
  // list itself is hit.
  Scroll({0, 1});
  EXPECT_EQ(Log(), "List:scroll");
}

TEST_F(PointerRouting, MaskedOutPartsAreNotHit) {
  RectTransform& view = RectTransform::Create("View", &canvas->GetRectTransform());
  view.SetAnchors(Vec2(0.0f), Vec2(0.0f), false);
  view.SetPosition({200, 200, 0});
  view.SetSizeDelta({100, 100});
  view.GetGameObject().AddComponent<RectMask2D>();
  Box("Row", {200, 260}, {100, 60}, &view);  // 230..290 in y; the view ends at 250
  MouseAt({200, 240}, true);
  MouseAt({200, 240}, false);
  EXPECT_EQ(Log(), "Row:enter Row:down Row:up Row:click");
  // y = 270 is inside the row's own rect but past the view's edge. The row is exited, and the
  // press reaches nobody, since the view has no graphic to hit.
  MouseAt({200, 270}, true);
  MouseAt({200, 270}, false);
  EXPECT_EQ(Log(), "Row:exit");
}

TEST_F(PointerRouting, TwoTouchesPressTwoButtonsAndAOneUpdateTapClicks) {
  Box("Left", {100, 100}, {80, 80});
  Box("Right", {500, 100}, {80, 80});
  DeviceState s = touch->CopyState();
  // Both touches go into one state. Each id is followed as its own pointer, so ending touch 8
  // leaves the press of touch 7 on Left untouched.
  touch->WriteBegin(s, 7, {100, 100});
  touch->WriteBegin(s, 8, {500, 100});
  InputSystem::Get().QueueStateEvent(*touch, s);
  Frames(1);
  EXPECT_EQ(Log(), "Left:enter Left:down Right:enter Right:down");
  s = touch->CopyState();
  touch->WriteEnd(s, 8, {500, 100});
  InputSystem::Get().QueueStateEvent(*touch, s);
  Frames(1);
  EXPECT_EQ(Log(), "Right:up Right:click Right:exit");
  s = touch->CopyState();
  touch->WriteEnd(s, 7, {100, 100});
  InputSystem::Get().QueueStateEvent(*touch, s);
  Frames(2);
  EXPECT_EQ(Log(), "Left:up Left:click Left:exit");
  // Began and ended inside one update.
  s = touch->CopyState();
  touch->WriteBegin(s, 9, {500, 100});
  touch->WriteEnd(s, 9, {500, 100});
  InputSystem::Get().QueueStateEvent(*touch, s);
  Frames(1);
  EXPECT_EQ(Log(), "Right:enter Right:down Right:up Right:click Right:exit");
}

TEST_F(PointerRouting, AHandlerDestroyingItsObjectEndsDeliveriesToIt) {
  Recorder& doomed = Box("Doomed", {200, 200}, {100, 100});
  // Both recorders share the object's name, so the enter shows up twice in the log while the down
  // appears once.
  auto* second = doomed.GetGameObject().AddComponent<Recorder>();
  doomed.onEvent = [&](const char* what) {
    if (std::string(what) == "down") Destroy(&doomed.GetGameObject());
  };
  (void)second;
  MouseAt({200, 200}, true);
  MouseAt({200, 200}, false);
  // The second taker on the object hears nothing once the first destroyed it.
  EXPECT_EQ(Log(), "Doomed:enter Doomed:enter Doomed:down");
  // Hiding works alike.
  Recorder& hidden = Box("Hidden", {400, 200}, {100, 100});
  hidden.onEvent = [&](const char* what) {
    if (std::string(what) == "down") hidden.GetGameObject().SetActive(false);
  };
  // After the object is hidden inside its down, the release brings no up, click or exit.
  MouseAt({400, 200}, true);
  MouseAt({400, 200}, false);
  EXPECT_EQ(Log(), "Hidden:enter Hidden:down");
}

}  // namespace
}  // namespace engine::ui
