// Desktop windows on a fake clock (60 frames a second): opening, minimising, closing,
// maximising and restoring, and putting back a saved layout.
#include <gtest/gtest.h>

#include "tests/game/ui/windows/WindowKit.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Vec2;
using test::WindowKit;

// Drives UIWindowManager on one kit window whose area holds a later sibling and whose taskbar
// holds a later entry, so neither starts in front. The tests call the manager, then advance the
// clock with Frames: 16 frames (0.267 s) outlast the quarter-second pop-out, 31 (0.517 s) the
// half-second animations. Results are read from the manager's flags, the pop scales and the
// objects' active switches. A minimised window has scale 0 with its objects on, while a closed one
// has them switched off. The saved-layout test writes a whole state back through Restore.
class UIWindowManagerTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    k = WindowKit::Make();
    Frames(1);
  }
  float WindowScale() const { return k.window->LocalScale().x; }
  float EntryScale() const { return k.entry->LocalScale().x; }
  bool WindowLast() const { return k.window->SiblingIndex() == k.area->ChildCount() - 1; }
  bool EntryLast() const { return k.entry->SiblingIndex() == k.taskbar->ChildCount() - 1; }
  bool WindowOn() const { return k.window->GetGameObject().ActiveSelf(); }
  bool EntryOn() const { return k.entry->GetGameObject().ActiveSelf(); }
  // Closed: both objects off.
  void CloseNow() {
    k.manager->Close();
    Frames(16);
    // An ASSERT macro returns from the function it stands in, so this helper has to stay void.
    ASSERT_FALSE(WindowOn());
  }

  WindowKit k;
};

TEST_F(UIWindowManagerTest, OpenOnAClosedWindowPopsWindowAndEntryInAndPutsTheEntryLast) {
  CloseNow();
  EXPECT_FALSE(EntryOn());
  EXPECT_FALSE(k.manager->open);
  k.manager->Open();
  EXPECT_TRUE(WindowOn());
  EXPECT_TRUE(EntryOn());
  EXPECT_TRUE(k.manager->open);
  EXPECT_TRUE(WindowLast());
  EXPECT_TRUE(EntryLast()) << "the taskbar entry comes last in the taskbar";
  // Read before a frame passes: Open itself sets both scales to 0, so nothing shows at full size
  // before the pop-in starts.
  EXPECT_EQ(WindowScale(), 0.0f);
  EXPECT_EQ(EntryScale(), 0.0f);
  Frames(31);
  EXPECT_EQ(WindowScale(), 1.0f);
  EXPECT_EQ(EntryScale(), 1.0f);
  EXPECT_EQ(k.windowPop->FadeGroup->Alpha(), 1.0f);
}

TEST_F(UIWindowManagerTest, OpenOnAnOpenWindowOnlyBringsItToTheFront) {
  // The kit creates the sibling after the window, so the window starts behind it. Without this the
  // WindowLast check below would prove nothing.
  ASSERT_FALSE(WindowLast());
  k.manager->Open();
  EXPECT_EQ(WindowScale(), 1.0f) << "no animation";
  // Scale 1 in this same frame is not enough by itself; the empty scheduler shows that no routine
  // is left to change it later.
  EXPECT_EQ(engine::RoutineScheduler::Count(), 0);
  EXPECT_TRUE(k.manager->open);
  EXPECT_TRUE(WindowLast());
  EXPECT_FALSE(EntryLast()) << "the entry keeps its place";
}

TEST_F(UIWindowManagerTest, MinimiseKeepsTheObjectAndEntryAndOpenShowsItAgain) {
  k.manager->Minimize();
  EXPECT_FALSE(k.manager->open);
  Frames(16);
  EXPECT_EQ(WindowScale(), 0.0f);
  EXPECT_TRUE(WindowOn());
  EXPECT_TRUE(EntryOn());
  EXPECT_EQ(EntryScale(), 1.0f);
  // Minimising again plays the pop-out again from full size.
  k.manager->Minimize();
  EXPECT_EQ(WindowScale(), 1.0f);
  Frames(16);
  // Unlike Open on a closed window, this finds the objects still on, so it shows the window
  // without sending the entry to the end.
  k.manager->SetOpen(true);
  EXPECT_TRUE(k.manager->open);
  EXPECT_TRUE(WindowLast());
  EXPECT_FALSE(EntryLast()) << "showing a minimised window leaves the taskbar alone";
  Frames(31);
  EXPECT_EQ(WindowScale(), 1.0f);
  k.manager->SetOpen(false);
  EXPECT_FALSE(k.manager->open);
}

TEST_F(UIWindowManagerTest, CloseSwitchesWindowAndEntryOffAfterAQuarterSecond) {
  k.manager->Minimize();
  Frames(16);
  k.manager->Close();  // from minimised: the pop-out plays again from full size
  EXPECT_EQ(WindowScale(), 1.0f);
  EXPECT_FALSE(k.manager->open);
  // Brackets the quarter second: 14 frames after Close are 0.233 s and the window is still on, two
  // more make 0.267 s and it is off.
  Frames(14);
  EXPECT_TRUE(WindowOn());
  Frames(2);
  EXPECT_FALSE(WindowOn());
  EXPECT_FALSE(EntryOn());
}

TEST_F(UIWindowManagerTest, OpenWithinAClosesQuarterSecondEndsClosedAndTheNextOpenLaunches) {
  k.manager->Close();
  Frames(6);
  // Open comes 0.1 s into the close and sets the flag, but does not cancel the pending switch-off.
  // Ten frames later, 16 after Close, both objects go off and open falls back to false.
  k.manager->Open();
  EXPECT_TRUE(k.manager->open);
  EXPECT_TRUE(WindowLast());
  Frames(10);
  EXPECT_FALSE(WindowOn());
  EXPECT_FALSE(EntryOn());
  EXPECT_FALSE(k.manager->open) << "a closed window is not open";
  // With the objects off again, Open takes its launch path and no earlier close is pending, so
  // this time the window stays.
  k.manager->Open();
  EXPECT_TRUE(WindowOn());
  EXPECT_TRUE(EntryOn());
  Frames(31);
  EXPECT_EQ(WindowScale(), 1.0f);
  EXPECT_TRUE(k.manager->open);
}

TEST_F(UIWindowManagerTest, HidingTheDesktopLeavesAnOpenWindowOpen) {
  // Switching the parent off makes the window inactive in the hierarchy while its own switch stays
  // on. That must not count as a close, which would clear open.
  k.area->GetGameObject().SetActive(false);
  k.area->GetGameObject().SetActive(true);
  EXPECT_TRUE(k.manager->open);
}

TEST_F(UIWindowManagerTest, MaximiseFillsTheAreaAndRestoreReturns) {
  k.window->SetAnchoredPosition({30, -20});
  const engine::Vec3 before = k.window->Position();
  k.manager->ToggleFullscreen();
  EXPECT_TRUE(k.manager->maximized);
  EXPECT_EQ(k.manager->previousPosition, Vec2(30, -20));
  EXPECT_EQ(k.manager->previousSize, Vec2(400, 300));
  // The anchors move from the area's centre to its top-left corner at once. To stay in place, the
  // window's offset has to change from (30, -20) to (430, -320), as the centre of an 800 x 600
  // area lies at (400, -300) from that corner.
  EXPECT_EQ(k.window->AnchorMin(), Vec2(0, 1));
  EXPECT_NEAR(glm::distance(k.window->Position(), before), 0, 1e-3f) << "the change of anchors does not move it";
  // 15 frames are 0.25 s, half of the animation.
  Frames(15);
  EXPECT_TRUE(k.dragger->draggable) << "the icon and dragging change only at the end";
  EXPECT_EQ(k.maximizeImage->SpriteReference(), "");
  Frames(16);
  // The position is that of the window's centre, so (400, -300) with a size of 800 x 600 covers
  // the area exactly.
  EXPECT_EQ(k.window->AnchoredPosition(), Vec2(400, -300));
  EXPECT_EQ(k.window->Size(), Vec2(800, 600));
  EXPECT_FALSE(k.dragger->draggable);
  EXPECT_EQ(k.maximizeImage->SpriteReference(), WindowKit::kRestore);
  k.manager->ToggleFullscreen();
  EXPECT_FALSE(k.manager->maximized);
  EXPECT_EQ(k.window->AnchorMin(), Vec2(0.5f, 0.5f));
  Frames(31);
  EXPECT_EQ(k.window->AnchoredPosition(), Vec2(30, -20));
  EXPECT_EQ(k.window->Size(), Vec2(400, 300));
  EXPECT_TRUE(k.dragger->draggable);
  EXPECT_EQ(k.maximizeImage->SpriteReference(), WindowKit::kMaximize);
}

TEST_F(UIWindowManagerTest, ToggleFullscreenTwiceWithinHalfASecondEndsOnTheStartingRect) {
  k.window->SetAnchoredPosition({-50, 40});
  k.manager->ToggleFullscreen();
  Frames(12);  // 0.2 s
  k.manager->ToggleFullscreen();
  // The first animation is now 31 frames old and the second 19 (0.317 s), so the rectangle is
  // still moving. After 13 more frames the second is 32 old (0.533 s); it ends last, so its target
  // is what remains.
  Frames(19);
  EXPECT_NE(k.window->Size(), Vec2(400, 300)) << "both animations still write the rectangle";
  Frames(13);
  EXPECT_EQ(k.window->AnchoredPosition(), Vec2(-50, 40));
  EXPECT_EQ(k.window->Size(), Vec2(400, 300));
  EXPECT_EQ(k.window->AnchorMin(), Vec2(0.5f, 0.5f));
  EXPECT_FALSE(k.manager->maximized);
  EXPECT_TRUE(k.dragger->draggable);
  EXPECT_EQ(k.maximizeImage->SpriteReference(), WindowKit::kMaximize);
}

TEST_F(UIWindowManagerTest, SetFullScreenImmediateKeepsThePreviousRect) {
  k.manager->previousPosition = {10, 10};
  k.manager->previousSize = {350, 250};
  // Takes effect without a frame passing. Where ToggleFullscreen records the current rectangle
  // first, this call leaves the previous one alone, so the later restore goes to 350 x 250 at (10,
  // 10) and not to the kit's 400 x 300.
  k.manager->SetFullScreenImmediate(true);
  EXPECT_EQ(k.window->AnchoredPosition(), Vec2(400, -300));
  EXPECT_EQ(k.window->Size(), Vec2(800, 600));
  EXPECT_EQ(k.manager->previousPosition, Vec2(10, 10));
  EXPECT_EQ(k.manager->previousSize, Vec2(350, 250));
  EXPECT_FALSE(k.dragger->draggable);
  k.manager->ToggleFullscreen();
  Frames(31);
  EXPECT_EQ(k.window->AnchoredPosition(), Vec2(10, 10));
  EXPECT_EQ(k.window->Size(), Vec2(350, 250));
  // With false nothing of the rectangle is touched.
  k.manager->SetFullScreenImmediate(false);
  EXPECT_EQ(k.window->Size(), Vec2(350, 250));
  EXPECT_TRUE(k.dragger->draggable);
}

TEST_F(UIWindowManagerTest, SetOpenImmediateFalseHidesTheWindowAtOnceAndLeavesTheEntry) {
  k.manager->SetOpenImmediate(false);
  EXPECT_EQ(WindowScale(), 0.0f);
  EXPECT_EQ(k.windowPop->FadeGroup->Alpha(), 0.0f);
  EXPECT_TRUE(WindowOn());
  EXPECT_EQ(EntryScale(), 1.0f);
  EXPECT_FALSE(k.manager->open);
  // Hides the entry by hand, because SetOpenImmediate(false) left it at full scale. The call with
  // true must then bring back both window and entry.
  k.entryPop->PopOutImmediate();
  k.manager->SetOpenImmediate(true);
  EXPECT_EQ(WindowScale(), 1.0f);
  EXPECT_EQ(EntryScale(), 1.0f);
  EXPECT_TRUE(k.manager->open);
}

// What the game screen saves of a window, and its restore in the documented order.
struct SavedWindow {
  // Together these tell the three states apart: launched and open is shown, launched but not open
  // is minimised, not launched is closed.
  bool launched, open, maximized;
  // The position is an anchored one, so it has a meaning only together with the anchors saved
  // beside it.
  Vec2 anchorMin, anchorMax, position, size, previousPosition, previousSize;
};
// The steps depend on their order: anchors come before the position measured from them, and the
// maximised state comes last.
void Restore(UIWindowManager& w, const SavedWindow& s) {
  w.SetOpenImmediate(s.open);
  w.SetActive(s.launched);
  w.Transform->SetAnchors(s.anchorMin, s.anchorMax, false);
  w.Transform->SetAnchoredPosition(s.position);
  w.Transform->SetSizeDelta(s.size);
  // Written directly, since SetFullScreenImmediate does not record a previous rectangle. Without
  // these two lines a restored maximised window would not know where to return.
  w.previousPosition = s.previousPosition;
  w.previousSize = s.previousSize;
  // Must follow the rectangle: with true it replaces position and size, so the stored (1, 2) and 3
  // x 4 of the maximised case end as (400, -300) and 800 x 600. With false it keeps what was just
  // written.
  w.SetFullScreenImmediate(s.maximized);
}

TEST_F(UIWindowManagerTest, ASavedLayoutIsPutBackInItsOrder) {
  struct Case {
    const char* what;
    SavedWindow saved;
    bool windowOn;
    float scale;
    Vec2 position, size;
  };
  const Case cases[] = {
      {"open", {true, true, false, {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 30}, {340, 220}, {0, 0}, {0, 0}}, true, 1, {20, 30}, {340, 220}},
      {"minimised", {true, false, false, {0.5f, 0.5f}, {0.5f, 0.5f}, {-20, 0}, {500, 400}, {0, 0}, {0, 0}}, true, 0, {-20, 0}, {500, 400}},
      {"maximised over any stored rect", {true, true, true, {0, 1}, {0, 1}, {1, 2}, {3, 4}, {5, 6}, {330, 210}}, true, 1, {400, -300}, {800, 600}},
      {"closed", {false, false, false, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 300}, {0, 0}, {0, 0}}, false, 0, {0, 0}, {400, 300}},
  };
  // The cases share one window, so each restore also has to undo the one before: the maximised
  // case follows a minimised window at scale 0, and the closed case has to clear maximized and
  // allow dragging again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Restore(*k.manager, c.saved);
    EXPECT_EQ(WindowOn(), c.windowOn);
    EXPECT_EQ(EntryOn(), c.windowOn);
    EXPECT_EQ(WindowScale(), c.scale);
    EXPECT_EQ(k.manager->open, c.saved.open);
    EXPECT_EQ(k.manager->maximized, c.saved.maximized);
    EXPECT_EQ(k.window->AnchoredPosition(), c.position);
    EXPECT_EQ(k.window->Size(), c.size);
    EXPECT_EQ(k.manager->previousSize, c.saved.previousSize);
    EXPECT_EQ(k.dragger->draggable, !c.saved.maximized);
  }
}

TEST_F(UIWindowManagerTest, APressOnTheWindowBringsItToTheFront) {
  engine::PointerEventData e;
  // Calls the handler directly with a default event, without going through the event system.
  k.manager->OnPointerDown(e);
  EXPECT_TRUE(WindowLast());
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
