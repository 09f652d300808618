// Moving and resizing a window by its dragger and handles, with drag events sent straight
// to them (screen units are canvas units on an overlay canvas).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/SceneFile.h"
#include "tests/game/ui/windows/WindowKit.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Vec2;
using engine::Vec4;
using test::WindowKit;

// Sends drag events straight to a window's dragger and to its eight resize handles and compares
// the window's edges with the expected positions. An event carries the pointer's position and its
// movement separately, so a test can place the pointer far from the edge it moves. Edges are held
// as left, bottom, right and top in one vector, which these indices address. A resize is bounded
// by the window's minimum and maximum size, a move by the area around the window. The last tests
// cover how the handles are made, copied and checked on loading.
constexpr int kLeft = 0, kBottom = 1, kRight = 2, kTop = 3;

class UIWindowDraggerTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    k = WindowKit::Make();
    Frames(1);
  }
  // The position and the movement are independent here; keeping them consistent is up to the
  // caller, and some tests leave them inconsistent on purpose.
  engine::PointerEventData Event(Vec2 position, Vec2 delta = Vec2(0)) {
    engine::PointerEventData e;
    e.position = position;
    e.delta = delta;
    return e;
  }
  // One drag move on a handle: the pointer at `position`, moved by `delta` since the last.
  void Drag(BorderKind kind, Vec2 position, Vec2 delta) {
    auto e = Event(position, delta);
    // The kind must be one the window was made with, since Border gives null for a handle whose
    // flag is off.
    k.dragger->Border(kind)->OnDrag(e);
  }
  // The press is put at the origin whatever the handle, as the expected sizes follow from the
  // later positions and movements alone.
  void BeginOn(BorderKind kind) {
    auto e = Event(Vec2(0));
    k.dragger->Border(kind)->OnBeginDrag(e);
  }
  // A drag of the window from `from` by `by`.
  void MoveWindow(Vec2 from, Vec2 by) {
    auto begin = Event(from);
    k.dragger->OnBeginDrag(begin);
    // The whole way is covered in one move event, so the position and the movement agree with the
    // press before it.
    auto move = Event(from + by, by);
    k.dragger->OnDrag(move);
  }
  // Worked out from the current edges at each call, so it stays inside the window after a resize
  // or a move.
  Vec2 Centre() const {
    const Vec4 e = k.Edges();
    return {(e[kLeft] + e[kRight]) / 2, (e[kBottom] + e[kTop]) / 2};
  }
  // Corner 0 is the bottom left and corner 2 the top right, which gives the same order as the
  // window's own edges, so one index serves both vectors.
  Vec4 AreaEdges() const {
    const auto c = k.area->WorldCorners();
    return {c[0].x, c[0].y, c[2].x, c[2].y};
  }

  WindowKit k;
};

TEST_F(UIWindowDraggerTest, EachEdgeStepsShrinksToItsMinimumWaitsForThePointerAndGrowsToItsMaximum) {
  struct Case {
    BorderKind kind;
    int moving, opposite, axis;
    float sign;  // +1 when outward is up or right
  };
  // The axis is 0 for x and 1 for y and picks the component of sizes and points. The sign turns an
  // outward distance into a screen direction, so one set of steps serves all four edges.
  const Case cases[] = {{BorderKind::top, kTop, kBottom, 1, 1},
                        {BorderKind::bottom, kBottom, kTop, 1, -1},
                        {BorderKind::left, kLeft, kRight, 0, -1},
                        {BorderKind::right, kRight, kLeft, 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(UIWindowDragger::BorderName(c.kind));
    // The case before leaves the window resized and its centre shifted, so both are put back
    // before the starting edges are read.
    k.window->SetAnchoredPosition({0, 0});
    k.window->SetSizeDelta({400, 300});
    // The minimums, 320 wide and 200 high, are the window's own; only the maximum is set for the
    // test.
    const float min = c.axis == 0 ? 320.0f : 200.0f, max = c.axis == 0 ? 520.0f : 450.0f;
    (c.axis == 0 ? k.dragger->maxWidth : k.dragger->maxHeight) = max;
    const Vec4 start = k.Edges();
    const float fixed = start[c.opposite];
    auto size = [&] { return k.window->Size()[c.axis]; };
    auto at = [&](float alongOutward) {  // a pointer on the moving edge's axis, this far outside it
      Vec2 p = Centre();
      // Reads the moving edge at the time of the call, so the distance counts from where the edge
      // is after the earlier drags. A negative distance lies inside the window.
      p[c.axis] = k.Edges()[c.moving] + c.sign * alongOutward;
      return p;
    };
    auto delta = [&](float outward) {
      Vec2 d(0);
      d[c.axis] = c.sign * outward;
      return d;
    };
    BeginOn(c.kind);
    // Normal step: the edge follows the pointer, the opposite edge stays.
    Drag(c.kind, at(10), delta(10));
    // 400 becomes 410 for the side edges and 300 becomes 310 for the top and bottom.
    EXPECT_FLOAT_EQ(size(), (c.axis == 0 ? 400.0f : 300.0f) + 10);
    EXPECT_FLOAT_EQ(k.Edges()[c.moving], start[c.moving] + c.sign * 10);
    EXPECT_FLOAT_EQ(k.Edges()[c.opposite], fixed);
    // Shrink limit: far inward stops at the minimum.
    Drag(c.kind, at(-500), delta(-500));
    // 410 - 500 would be negative, so the width stops at 320; the height stops at 200 in the same
    // way.
    EXPECT_FLOAT_EQ(size(), min);
    EXPECT_FLOAT_EQ(k.Edges()[c.opposite], fixed);
    // Growth gate: the pointer inside the window moving outward changes nothing ...
    Drag(c.kind, Centre(), delta(20));
    // Without this gate an edge that stopped at its minimum would grow as soon as the pointer
    // turned back, and would then run ahead of the pointer.
    EXPECT_FLOAT_EQ(size(), min);
    // ... until it is at the edge again.
    Drag(c.kind, at(0), delta(20));
    // A pointer exactly on the edge is enough to grow again, here to 340 or 220.
    EXPECT_FLOAT_EQ(size(), min + 20);
    EXPECT_FLOAT_EQ(k.Edges()[c.opposite], fixed);
    // Grow limit.
    Drag(c.kind, at(1000), delta(1000));
    // 340 + 1000 is cut to 520 and 220 + 1000 to 450. The cut is taken from the moving edge, so
    // the opposite edge keeps its place.
    EXPECT_FLOAT_EQ(size(), max);
    EXPECT_FLOAT_EQ(k.Edges()[c.opposite], fixed);
    EXPECT_FLOAT_EQ(k.Edges()[c.moving], fixed + c.sign * max);
    // An inward move always shrinks, wherever the pointer is.
    Drag(c.kind, Centre(), delta(-30));
    EXPECT_FLOAT_EQ(size(), max - 30);
  }
}

TEST_F(UIWindowDraggerTest, ACornerMovesTwoEdgesAndItsVerticalStopLeavesTheHorizontalPartRunning) {
  struct Case {
    BorderKind kind;
    int vertical, horizontal;  // the edges it moves
    Vec2 outward;              // unit directions of growth
  };
  const Case cases[] = {{BorderKind::topLeft, kTop, kLeft, {-1, 1}},
                        {BorderKind::topRight, kTop, kRight, {1, 1}},
                        {BorderKind::bottomLeft, kBottom, kLeft, {-1, -1}},
                        {BorderKind::bottomRight, kBottom, kRight, {1, -1}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(UIWindowDragger::BorderName(c.kind));
    k.window->SetAnchoredPosition({0, 0});
    k.window->SetSizeDelta({400, 300});
    const Vec4 start = k.Edges();
    // The two edges that meet in the opposite corner, which a corner drag must leave in place.
    const int oppositeV = c.vertical == kTop ? kBottom : kTop, oppositeH = c.horizontal == kLeft ? kRight : kLeft;
    auto corner = [&](Vec2 beyond) {
      const Vec4 e = k.Edges();
      // Takes the distance in outward units: for the bottom left corner {5, 5} becomes (-5, -5),
      // which is outside the window on both axes.
      return Vec2(e[c.horizontal], e[c.vertical]) + beyond * c.outward;
    };
    BeginOn(c.kind);
    // Diagonally outward: both edges follow, the opposite corner stays.
    Drag(c.kind, corner({5, 5}), Vec2(30, 20) * c.outward);
    // 400 + 30 by 300 + 20.
    EXPECT_EQ(k.window->Size(), Vec2(430, 320));
    EXPECT_FLOAT_EQ(k.Edges()[oppositeV], start[oppositeV]);
    EXPECT_FLOAT_EQ(k.Edges()[oppositeH], start[oppositeH]);
    EXPECT_FLOAT_EQ(k.Edges()[c.horizontal], start[c.horizontal] + 30 * c.outward.x);
    EXPECT_FLOAT_EQ(k.Edges()[c.vertical], start[c.vertical] + 20 * c.outward.y);
    // Far inward vertically while outward horizontally: the height stops at its minimum,
    // the width goes on.
    Drag(c.kind, corner({5, -400}), Vec2(10, -400) * c.outward);
    // The width goes from 430 to 440, while 320 - 400 stops at the minimum height of 200. Each
    // axis is limited by itself, so a stop on one does not cancel the other.
    EXPECT_EQ(k.window->Size(), Vec2(440, 200));
    EXPECT_FLOAT_EQ(k.Edges()[oppositeV], start[oppositeV]);
    EXPECT_FLOAT_EQ(k.Edges()[oppositeH], start[oppositeH]);
  }
}

// No maximum is set, so the window grows by the full movement: 400 + 1000 = 1400 wide and 300 +
// 700 = 1000 high. Down is outward for the bottom edge, hence the negative 700.
TEST_F(UIWindowDraggerTest, AMaximumOfZeroIsNoLimit) {
  const Vec4 start = k.Edges();
  BeginOn(BorderKind::right);
  Drag(BorderKind::right, {start[kRight] + 1000, Centre().y}, {1000, 0});
  EXPECT_FLOAT_EQ(k.window->Size().x, 1400);
  BeginOn(BorderKind::bottom);
  Drag(BorderKind::bottom, {Centre().x, start[kBottom] - 700}, {0, -700});
  EXPECT_FLOAT_EQ(k.window->Size().y, 1000);
}

TEST_F(UIWindowDraggerTest, WithDraggableOffNothingMovesOrResizes) {
  k.dragger->draggable = false;
  const Vec4 start = k.Edges();
  MoveWindow(Centre(), {100, 50});
  // Runs through the kinds by number, which relies on the eight enum values being 0 to 7.
  for (int i = 0; i < 8; ++i) {
    const auto kind = static_cast<BorderKind>(i);
    BeginOn(kind);
    // Beyond the top right corner moving up and right, then beyond the bottom left moving the
    // other way. Between them each edge gets one outward and one inward movement, so a handle that
    // still worked would change the window.
    Drag(kind, {start[kRight] + 5, start[kTop] + 5}, {40, 40});
    Drag(kind, {start[kLeft] - 5, start[kBottom] - 5}, {-40, -40});
  }
  EXPECT_EQ(k.Edges(), start);
  EXPECT_EQ(k.window->Size(), Vec2(400, 300));
}

TEST_F(UIWindowDraggerTest, ADraggedWindowFollowsThePointerAndStopsFlushWithEachSideOfItsArea) {
  const Vec4 area = AreaEdges();
  const Vec4 start = k.Edges();
  MoveWindow(Centre(), {37, -21});
  EXPECT_FLOAT_EQ(k.Edges()[kLeft], start[kLeft] + 37);
  EXPECT_FLOAT_EQ(k.Edges()[kBottom], start[kBottom] - 21);
  struct Case {
    const char* side;
    Vec2 by;
    int edge;
  };
  // Each movement of 900 is far more than the room left, so only the stop at the area decides
  // where the window ends. The cases go on from one another without a reset.
  const Case cases[] = {{"left", {-900, 0}, kLeft}, {"right", {900, 0}, kRight},
                        {"bottom", {0, -900}, kBottom}, {"top", {0, 900}, kTop}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.side);
    MoveWindow(Centre(), c.by);
    EXPECT_FLOAT_EQ(k.Edges()[c.edge], area[c.edge]);
  }
  // A window wider than its area: dragged far left its left edge lies on the area's,
  // otherwise its right edge does.
  k.window->SetSizeDelta({900, 300});
  MoveWindow(Centre(), {-300, 0});
  EXPECT_FLOAT_EQ(k.Edges()[kLeft], area[kLeft]);
  // With its left edge flush, the right edge already lies beyond the area. Moving right by 20
  // therefore puts the right edge on the area's side, and the window ends further left than it
  // started.
  MoveWindow(Centre(), {20, 0});
  EXPECT_FLOAT_EQ(k.Edges()[kRight], area[kRight]);
}

TEST_F(UIWindowDraggerTest, ResizingPastTheAreaStaysUntilTheNextMove) {
  const Vec4 area = AreaEdges();
  BeginOn(BorderKind::right);
  Drag(BorderKind::right, {k.Edges()[kRight] + 300, Centre().y}, {300, 0});
  // The size limits are the only bound on a resize; the area is not looked at.
  EXPECT_GT(k.Edges()[kRight], area[kRight]);
  // A single unit is enough, because a move places the whole window inside the area again,
  // whatever put it outside.
  MoveWindow(Centre(), {1, 0});
  EXPECT_FLOAT_EQ(k.Edges()[kRight], area[kRight]);
}

TEST_F(UIWindowDraggerTest, TheHandlesLieInBandsOutsideTheEdgesAndInSquaresOnTheCorners) {
  const Vec4 w = k.Edges();
  struct Case {
    BorderKind kind;
    const char* name;
    Vec2 anchorMin, anchorMax;
    Vec4 box;  // left, bottom, right, top
  };
  // The bands are 15 thick and touch the edge from outside. A corner square is also 15 wide,
  // reaching from 2.5 inside to 12.5 outside both of its edges. The bands are anchored along a
  // whole side and the squares to a single point.
  const Case cases[] = {
      {BorderKind::top, "TopWindowBorder", {0, 1}, {1, 1}, {w[kLeft], w[kTop], w[kRight], w[kTop] + 15}},
      {BorderKind::bottom, "BottomWindowBorder", {0, 0}, {1, 0}, {w[kLeft], w[kBottom] - 15, w[kRight], w[kBottom]}},
      {BorderKind::left, "LeftWindowBorder", {0, 0}, {0, 1}, {w[kLeft] - 15, w[kBottom], w[kLeft], w[kTop]}},
      {BorderKind::right, "RightWindowBorder", {1, 0}, {1, 1}, {w[kRight], w[kBottom], w[kRight] + 15, w[kTop]}},
      {BorderKind::topLeft, "TopLeftWindowBorder", {0, 1}, {0, 1},
       {w[kLeft] - 12.5f, w[kTop] - 2.5f, w[kLeft] + 2.5f, w[kTop] + 12.5f}},
      {BorderKind::topRight, "TopRightWindowBorder", {1, 1}, {1, 1},
       {w[kRight] - 2.5f, w[kTop] - 2.5f, w[kRight] + 12.5f, w[kTop] + 12.5f}},
      {BorderKind::bottomLeft, "BottomLeftWindowBorder", {0, 0}, {0, 0},
       {w[kLeft] - 12.5f, w[kBottom] - 12.5f, w[kLeft] + 2.5f, w[kBottom] + 2.5f}},
      {BorderKind::bottomRight, "BottomRightWindowBorder", {1, 0}, {1, 0},
       {w[kRight] - 2.5f, w[kBottom] - 12.5f, w[kRight] + 12.5f, w[kBottom] + 2.5f}},
  };
  // The handles are expected to be the last eight children, so the first one sits eight before the
  // end and the count goes up with each case.
  int index = k.window->ChildCount() - 8;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* rt = k.dragger->BorderRect(c.kind);
    // Stops the test here, as the checks below read through the pointer.
    ASSERT_NE(rt, nullptr);
    EXPECT_EQ(rt->GetGameObject().Name(), c.name);
    EXPECT_EQ(rt->AnchorMin(), c.anchorMin);
    EXPECT_EQ(rt->AnchorMax(), c.anchorMax);
    EXPECT_EQ(rt->LocalScale(), engine::Vec3(1));
    EXPECT_TRUE(rt->GetGameObject().ActiveSelf());
    EXPECT_EQ(rt->SiblingIndex(), index++) << "made in order, after the window's content";
    EXPECT_EQ(k.dragger->Border(c.kind)->border, c.kind);
    EXPECT_EQ(k.dragger->Border(c.kind)->window.Get(), k.dragger);
    const auto corners = rt->WorldCorners();
    EXPECT_NEAR(corners[0].x, c.box[0], 1e-3f);
    EXPECT_NEAR(corners[0].y, c.box[1], 1e-3f);
    EXPECT_NEAR(corners[2].x, c.box[2], 1e-3f);
    EXPECT_NEAR(corners[2].y, c.box[3], 1e-3f);
  }
  // The object the handles are made from stays switched off, so it takes no part in the window
  // itself.
  EXPECT_FALSE(k.dragger->BorderDummy->ActiveSelf());
  // The bands stretch with a later resize.
  k.window->SetSizeDelta({500, 300});
  // The top band spans from anchor x 0 to 1 and so takes the window's new width without being made
  // again.
  EXPECT_NEAR(k.dragger->BorderRect(BorderKind::top)->Size().x, 500, 1e-3f);
}

TEST_F(UIWindowDraggerTest, ACopyOfAWindowWithItsHandlesHasEightHandlesOfItsOwn) {
  engine::GameObject* copy = engine::Templates::Instantiate(k.window->GetGameObject(), k.area);
  auto* dragger = copy->GetComponent<UIWindowDragger>();
  int handles = 0;
  // Counts only the handles that point to the copy's own dragger. Handles still tied to the
  // original would give fewer than eight, and a second set made for the copy would give sixteen.
  for (engine::Transform* child : copy->GetTransform().Children())
    if (auto* b = child->GetGameObject().GetComponent<WindowBorder>(); b && b->window.Get() == dragger) ++handles;
  EXPECT_EQ(handles, 8);
  // The copy's lookup by kind must lead to its own child as well, or dragging the copy's handle
  // would not be the same as asking for it.
  EXPECT_EQ(dragger->Border(BorderKind::left)->GetTransform().Parent(), &copy->GetTransform());
}

TEST_F(UIWindowDraggerTest, OnlyTheFlaggedHandlesAreMade) {
  // The function changes the flags before the handles are made. Top, left and three corners are
  // off, which leaves bottom, right and the bottom right corner.
  WindowKit only = WindowKit::Make([](UIWindowDragger& d) {
    d.topResizer = d.leftResizer = d.topLeftResizer = d.topRightResizer = d.bottomLeftResizer = false;
  });
  for (BorderKind kind : {BorderKind::top, BorderKind::left, BorderKind::topLeft, BorderKind::topRight,
                          BorderKind::bottomLeft})
    EXPECT_EQ(only.dragger->Border(kind), nullptr);
  for (BorderKind kind : {BorderKind::bottom, BorderKind::right, BorderKind::bottomRight})
    EXPECT_NE(only.dragger->Border(kind), nullptr);
}

TEST_F(UIWindowDraggerTest, AMaximumBelowItsMinimumIsWarnedAboutAndRaised) {
  std::vector<std::string> warnings;
  // Added before the window is made, since the warning comes while it is being made.
  const int sink = engine::Log::AddSink([&](const engine::LogLine& l) {
    if (l.level == engine::LogLevel::Warning) warnings.push_back(l.text);
  });
  WindowKit low = WindowKit::Make([](UIWindowDragger& d) {
    d.GetGameObject().SetName("Notes");
    d.maxWidth = 100;
    d.maxHeight = -1;  // no limit: no warning
  });
  // The sink writes to the local vector by reference, so it must go before the vector does.
  engine::Log::RemoveSink(sink);
  // Exactly one warning: the width of 100 is below the minimum of 320 and is raised to it, while a
  // height of -1 means no limit and stays. The test stops here if there is none, as the next
  // checks read the first entry.
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'Notes'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("maxWidth"), std::string::npos) << warnings[0];
  EXPECT_EQ(low.dragger->maxWidth, 320);
  EXPECT_EQ(low.dragger->maxHeight, -1);
}

TEST_F(UIWindowDraggerTest, AWindowWithoutAUsableBorderDummyIsALoadError) {
  // Ends inside the open fields of the dragger, so that each case can add to them and close the
  // brackets itself. One handle is asked for, which is what makes the BorderDummy necessary.
  const std::string head = R"({"objects": [{"id": 1, "name": "Notes", "components": [
      {"type": "RectTransform", "id": 2, "fields": {}},
      {"type": "UIWindowDragger", "id": 3, "fields": {"topResizer": true)";
  struct Case {
    const char* what;
    std::string text;
    const char* says;
  };
  // The first case has no reference at all; the second refers to a child that exists but carries
  // only a RectTransform.
  const Case cases[] = {
      {"none", head + R"(}}]}]})", "has no BorderDummy"},
      {"no WindowBorder",
       head + R"(, "BorderDummy": {"ref": 4}}}], "children": [{"id": 4, "name": "Plain", "components": [
           {"type": "RectTransform", "id": 5, "fields": {}}]}]}]})",
       "has no WindowBorder"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      engine::SceneFile::Load(c.text, "scenes/Desk.json", nullptr);
      // Records the failure without leaving the test, so the other case still runs.
      ADD_FAILURE() << "loaded";
    } catch (const engine::Error& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("window 'Notes'"), std::string::npos) << m;
      EXPECT_NE(m.find(c.says), std::string::npos) << m;
      // The path handed to the loader has to come back in the message, so that the faulty scene
      // can be found from the error alone.
      EXPECT_NE(m.find("scenes/Desk.json"), std::string::npos) << m;
    }
  }
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
