// Desktop windows in a real window (SDL's offscreen driver, Mesa's software rasteriser),
// driven by an injected mouse through the event system: pixels of screenshots.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/Canvas.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "game/ui/authoring/WindowAuthoring.h"
#include "tests/game/ui/windows/DeskWindowFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Vec2;
namespace ui = engine::ui;

constexpr int kW = 640, kH = 360, kTaskbar = 40;
const engine::Vec4 kDesk{0.1f, 0.16f, 0.28f, 1};

// A box in picture rows from the top: x0, y0 inclusive, x1, y1 exclusive.
struct Box {
  int x0 = kW, y0 = kH, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0; }
};

class WindowsWindowTest : public test::DeskWindowFixture {
 protected:
  void SetUp() override {
    DeskWindowFixture::SetUp();
    if (!OpenDesk(kW, kH)) return;
    area = &ui::RectTransform::Create("WindowArea", canvas);
    area->SetAnchors({0, 0}, {1, 1}, false);
    area->SetSizeDelta({0, -kTaskbar});
    area->SetAnchoredPosition({0, kTaskbar / 2.0f});
    area->GetGameObject().AddComponent<ui::Image>()->SetColor(kDesk);
    taskbar = &ui::RectTransform::Create("Taskbar", canvas);
    taskbar->SetAnchors({0, 0}, {1, 0}, false);
    taskbar->SetSizeDelta({0, kTaskbar});
    taskbar->SetAnchoredPosition({0, kTaskbar / 2.0f});
    taskbar->GetGameObject().AddComponent<ui::Image>()->SetColor({0.05f, 0.05f, 0.06f, 1});
    auto* row = taskbar->GetGameObject().AddComponent<ui::HorizontalLayoutGroup>();
    row->ChildForceExpandWidth = false;
    row->ChildControlWidth = false;
    row->Spacing = 4;
    row->Pad.left = 4;
    ui::Canvas::UpdateAll();
  }
  Authoring::DesktopWindow Add(const char* title, Vec2 size, Vec2 position) {
    return Authoring::AddWindow(*area, *taskbar, title, size, position);
  }
  // A press at `from` and a first move of 12 px to the right, past the drag threshold: the
  // drag has begun. Returns where the pointer is.
  Vec2 BeginDrag(Vec2 from) {
    MouseAt(from, false);
    MouseAt(from, true);
    MouseAt(from + Vec2(12, 0), true);
    return from + Vec2(12, 0);
  }
  // Moves by `by` in `steps` and releases there.
  void DragOn(Vec2 at, Vec2 by, int steps = 3) {
    for (int i = 1; i <= steps; ++i) MouseAt(at + by * (float(i) / steps), true);
    MouseAt(at + by, false);
  }
  static Vec2 Centre(const ui::RectTransform& rt) {
    const auto c = rt.WorldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
  }
  static bool IsDesk(engine::Rgba8 p) {
    return std::abs(p.r - 26) < 12 && std::abs(p.g - 41) < 12 && std::abs(p.b - 71) < 12;
  }
  // What is drawn over the desk, inside the window area's rows.
  static Box Drawn(const engine::Image& img) {
    Box b;
    for (int y = 0; y < kH - kTaskbar; ++y)
      for (int x = 0; x < kW; ++x)
        if (!IsDesk(img.At(x, y))) {
          b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y);
          b.x1 = std::max(b.x1, x + 1), b.y1 = std::max(b.y1, y + 1);
        }
    return b;
  }

  ui::RectTransform* area = nullptr;
  ui::RectTransform* taskbar = nullptr;
};

TEST_F(WindowsWindowTest, ADraggedWindowMovesByThePointersDeltaAndStopsFlushWithItsArea) {
  auto w = Add("Notes", {320, 200}, {0, 0});
  const Box start = Drawn(Shot("windows_drag_start.png"));
  ASSERT_FALSE(start.Empty());
  EXPECT_EQ(start.x1 - start.x0, 320);
  EXPECT_EQ(start.y1 - start.y0, 200);
  const Vec2 title = {Centre(*w.window).x - 60, float(kH - start.y0 - 16)};  // on the title bar, clear of its buttons
  const Vec2 at = BeginDrag(title);
  const Box before = Drawn(Shot("windows_drag_before.png"));
  DragOn(at, {60, -40});
  const Box moved = Drawn(Shot("windows_drag_moved.png"));
  EXPECT_EQ(moved.x0, before.x0 + 60);
  EXPECT_EQ(moved.x1, before.x1 + 60);
  EXPECT_EQ(moved.y0, before.y0 + 40);
  EXPECT_EQ(moved.y1, before.y1 + 40);
  // Far up and right: flush with the area's top and right edges.
  DragOn(BeginDrag(at + Vec2(60, -40)), {400, 300});
  const Box flush = Drawn(Shot("windows_drag_flush.png"));
  EXPECT_EQ(flush.x1, kW);
  EXPECT_EQ(flush.y0, 0);
  EXPECT_EQ(flush.x1 - flush.x0, moved.x1 - moved.x0);
}

TEST_F(WindowsWindowTest, ACornerResizeMovesTwoEdgesAndKeepsTheOppositeCorner) {
  auto w = Add("Notes", {320, 200}, {-40, 20});
  auto other = Add("Other", {200, 150}, {-150, 80});  // over the window's top-left part
  auto show = [&](bool on) {
    other.window->GetGameObject().SetActive(on);
    other.entry->GetGameObject().SetActive(on);
  };
  show(false);
  const Box before = Drawn(Shot("windows_resize_before.png"));
  ASSERT_FALSE(before.Empty());
  show(true);
  other.manager->Open();
  Frames(31);
  const auto* handle = w.window->GetGameObject().GetComponent<UIWindowDragger>()->BorderRect(BorderKind::bottomRight);
  ASSERT_NE(handle, nullptr);
  // A press on the body brings the window to the front.
  const Vec2 body = Centre(*w.body) + Vec2(80, -40);
  MouseAt(body, false);
  MouseAt(body, true);
  MouseAt(body, false);
  EXPECT_EQ(w.window->SiblingIndex(), area->ChildCount() - 1);
  other.manager->MoveToFront();
  // Pressing the handle brings the window to the front as well, and its drag resizes.
  const Vec2 corner = Centre(*handle);
  MouseAt(corner, false);
  MouseAt(corner, true);
  EXPECT_EQ(w.window->SiblingIndex(), area->ChildCount() - 1) << "a press on a handle reaches the window";
  MouseAt(corner + Vec2(40, -30), true);
  MouseAt(corner + Vec2(40, -30), false);
  EXPECT_EQ(w.window->Size(), Vec2(360, 230));
  show(false);
  const Box after = Drawn(Shot("windows_resize_after.png"));
  EXPECT_EQ(after.x0, before.x0) << "the top-left corner stays";
  EXPECT_EQ(after.y0, before.y0);
  EXPECT_EQ(after.x1, before.x0 + 360);
  EXPECT_EQ(after.y1, before.y0 + 230);
}

TEST_F(WindowsWindowTest, AMaximiseFillsTheAreasCornersAfterHalfASecond) {
  auto w = Add("Notes", {320, 200}, {30, -10});
  Frames(2);
  Click(*dynamic_cast<ui::RectTransform*>(w.window->GetTransform().Find("TitleBar/MaximizeButton")));
  const Box mid = Drawn(Shot("windows_maximise_mid.png", 10));
  EXPECT_LT(mid.x1 - mid.x0, kW) << "still growing";
  const engine::Image full = Shot("windows_maximise.png", 30);
  const int inset = 5;  // inside the frame's rounded corners
  for (auto [x, y] : {std::pair{inset, inset}, std::pair{kW - 1 - inset, inset},
                      std::pair{inset, kH - kTaskbar - 1 - inset}, std::pair{kW - 1 - inset, kH - kTaskbar - 1 - inset}})
    EXPECT_FALSE(IsDesk(full.At(x, y))) << x << ", " << y;
  const Box b = Drawn(full);
  EXPECT_EQ(b.x0, 0);
  EXPECT_EQ(b.y0, 0);
  EXPECT_EQ(b.x1, kW);
  EXPECT_EQ(b.y1, kH - kTaskbar);
  EXPECT_TRUE(w.manager->maximized);
}

TEST_F(WindowsWindowTest, AMinimiseLeavesTheDeskWhereTheWindowWasAndItsEntryDrawn) {
  auto w = Add("Notes", {320, 200}, {0, 0});
  const engine::Image before = Shot("windows_minimise_before.png");
  const Box was = Drawn(before);
  ASSERT_FALSE(was.Empty());
  const Box entryBox{4, kH - kTaskbar + 6, 4 + 150, kH - 6};
  auto entryPixels = [&](const engine::Image& img) {
    int n = 0;
    for (int y = entryBox.y0; y < entryBox.y1; ++y)
      for (int x = entryBox.x0 + 10; x < entryBox.x1 - 10; ++x) n += img.At(x, y).b > 60;
    return n;
  };
  EXPECT_GT(entryPixels(before), 1000);
  Click(*dynamic_cast<ui::RectTransform*>(w.window->GetTransform().Find("TitleBar/MinimizeButton")));
  const engine::Image after = Shot("windows_minimise_after.png", 16);
  EXPECT_TRUE(Drawn(after).Empty()) << "only the desk where the window was";
  EXPECT_GT(entryPixels(after), 1000) << "the taskbar entry stays";
  EXPECT_FALSE(w.manager->open);
  // A click on the entry shows it again.
  Click(*w.entry);
  const Box back = Drawn(Shot("windows_minimise_back.png", 32));
  EXPECT_EQ(back.x0, was.x0);
  EXPECT_EQ(back.y1, was.y1);
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
