/*
 * Checks how layout groups and fitters turn minimum, preferred and flexible sizes into child
 * rectangles. Tests build a parent box with children, set the layout fields, run a rebuild and
 * then read world corners and rects. Some force the rebuild on the box; others call
 * RebuildPending(), which also checks that the change queued a rebuild by itself. Expected
 * positions are measured from the box's upper left corner, so offsets downwards are negative.
 */
#include <gtest/gtest.h>

#include "engine/ui/AspectRatioFitter.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

class LayoutTest : public engine::test::EngineFixture {
 protected:
  // With the pivot at the upper left, Position() is that corner, and the tests subtract it
  // directly from world corners.
  RectTransform& Box(Vec2 size) {
    RectTransform& p = RectTransform::Create("Box");
    p.SetPivot({0, 1});  // children are placed from the top left
    p.SetSizeDelta(size);
    return p;
  }
  // Index 0 of the layout element's fields is the width and index 1 the height. The minimum and
  // flexible heights keep their defaults.
  RectTransform& Child(RectTransform& parent, float minW, float prefW, float flexW, float prefH = 10) {
    RectTransform& c = RectTransform::Create("Child", &parent);
    auto* e = c.GetGameObject().AddComponent<LayoutElement>();
    e->Min[0] = minW;
    e->Preferred[0] = prefW;
    e->Flexible[0] = flexW;
    e->Preferred[1] = prefH;
    return c;
  }
  // x of the left edge and width, relative to the parent's left edge.
  static Vec2 Span(const RectTransform& c) {
    // The result's x is the left edge and its y is the width, not a height. The parent's pivot
    // must be at x = 0, as in Box(), for its position to be its left edge. Corner 0 is the lower
    // left, and the others follow clockwise.
    return {c.WorldCorners()[0].x - c.Parent()->Position().x, c.GetRect().width};
  }
};

// Padding and spacing take 20 of the width. At 85 that leaves 65, halfway between the minimum sum
// of 30 and the preferred sum of 100, so the children get 30 and 35. At 200 the spare 80 all goes
// to b, giving 140; force expand splits it evenly, giving 80 and 100. At 40 the children keep
// their minimums and run past the box, ending at 45.
TEST_F(LayoutTest, HorizontalGroupSharesWidthByMinPreferredAndFlexible) {
  struct Case {
    const char* name;
    float width;
    bool expand;
    Vec2 a, b;  // left, width of each child
  };
  // Children: min 20 / preferred 40 / flexible 0, and min 10 / preferred 60 / flexible 1;
  // padding 5 each side, spacing 10.
  const Case cases[] = {
      {"below the minimum", 40, false, {5, 20}, {35, 10}},
      {"between min and preferred", 85, false, {5, 30}, {45, 35}},
      {"spare room to the flexible child", 200, false, {5, 40}, {55, 140}},
      {"force expand shares the spare room", 200, true, {5, 80}, {95, 100}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& box = Box({c.width, 50});
    auto* g = box.GetGameObject().AddComponent<HorizontalLayoutGroup>();
    g->Pad = {5, 5, 3, 3};
    g->Spacing = 10;
    g->ChildForceExpandWidth = c.expand;
    g->ChildForceExpandHeight = false;
    RectTransform& a = Child(box, 20, 40, 0);
    RectTransform& b = Child(box, 10, 60, 1);
    LayoutRebuilder::ForceRebuildLayoutImmediate(box);
    EXPECT_NEAR(Span(a).x, c.a.x, 1e-3f);
    EXPECT_NEAR(Span(a).y, c.a.y, 1e-3f);
    EXPECT_NEAR(Span(b).x, c.b.x, 1e-3f);
    EXPECT_NEAR(Span(b).y, c.b.y, 1e-3f);
    // The preferred width comes from the children, padding and spacing, so it is 120 whatever the
    // box's width.
    EXPECT_FLOAT_EQ(g->PreferredWidth(), 5 + 40 + 10 + 60 + 5);
    // Heights: the preferred 10, 3 below the top.
    EXPECT_NEAR(a.WorldCorners()[1].y - box.Position().y, -3, 1e-3f);
    EXPECT_NEAR(a.GetRect().height, 10, 1e-3f);
    DestroyImmediate(&box.GetGameObject());
  }
}

TEST_F(LayoutTest, VerticalGroupAlignsAnUncontrolledBlock) {
  RectTransform& box = Box({100, 200});
  auto* g = box.GetGameObject().AddComponent<VerticalLayoutGroup>();
  // With control and expansion off, the group only places its children, which keep the sizes set
  // on them below.
  g->ChildControlWidth = g->ChildControlHeight = false;
  g->ChildForceExpandWidth = g->ChildForceExpandHeight = false;
  g->ChildAlignment = TextAnchor::LowerRight;
  g->Spacing = 4;
  RectTransform& a = RectTransform::Create("A", &box);
  a.SetSizeDelta({30, 20});
  RectTransform& b = RectTransform::Create("B", &box);
  b.SetSizeDelta({50, 40});
  LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  const Vec3 top = box.Position();
  // The 64 px block sits at the bottom, each child at the right.
  EXPECT_NEAR(b.WorldCorners()[0].y - top.y, -200, 1e-3f);
  // The block is 20 + 4 + 40 = 64 high, so a, the first child, starts 64 above the bottom edge.
  EXPECT_NEAR(a.WorldCorners()[1].y - top.y, -200 + 64, 1e-3f);
  EXPECT_NEAR(a.WorldCorners()[2].x - top.x, 100, 1e-3f);
  // Children are right aligned one by one: b is 50 wide, so its left edge is at 100 - 50.
  EXPECT_NEAR(b.WorldCorners()[0].x - top.x, 50, 1e-3f);
  EXPECT_EQ(a.GetRect().Size(), Vec2(30, 20));
}

// The fourth cell wraps to the second row, one cell height and one gap down: 20 + 5 = 25.
TEST_F(LayoutTest, GridFillsRowsFromTheStartCorner) {
  RectTransform& box = Box({100, 100});
  auto* g = box.GetGameObject().AddComponent<GridLayoutGroup>();
  g->CellSize = {30, 20};
  g->Spacing = {5, 5};
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(&RectTransform::Create("Cell", &box));
  LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  // Three columns fit in 100 px (30 + 5 + 30 + 5 + 30).
  auto at = [&](int i) {
    return Vec2(cells[i]->WorldCorners()[1] - box.Position());
  };
  EXPECT_EQ(at(0), Vec2(0, 0));
  EXPECT_EQ(at(2), Vec2(70, 0));
  EXPECT_EQ(at(3), Vec2(0, -25));
  EXPECT_EQ(cells[4]->GetRect().Size(), Vec2(30, 20));
  g->StartCorner = 3;  // lower right, so the first cell is last in its row and column
  g->ConstraintMode = GridLayoutGroup::Constraint::FixedColumnCount;
  g->ConstraintCount = 2;
  // Five cells in two columns need three rows. Cell 0 lands in the right column, x = 30 + 5, and
  // the bottom row, y = -2 * 25. Cell 4 opens the third row counted from below, which is the top
  // one. The block itself stays at the box's upper left; only the filling order changes.
  LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  EXPECT_EQ(at(0), Vec2(35, -50));
  EXPECT_EQ(at(4), Vec2(35, 0));
  EXPECT_FLOAT_EQ(g->PreferredHeight(), 3 * 20 + 2 * 5);
}

// The group reports the content size and the fitter on the same object applies it, replacing the
// box's own 10 x 10. The width is the larger child's 80 and the height is 30 + 2 + 30 = 62.
TEST_F(LayoutTest, FitterSizesAGroupToItsContentAndIgnoredChildrenDoNotCount) {
  RectTransform& box = Box({10, 10});
  auto* g = box.GetGameObject().AddComponent<VerticalLayoutGroup>();
  g->Spacing = 2;
  auto* fit = box.GetGameObject().AddComponent<ContentSizeFitter>();
  fit->HorizontalFit = FitMode::PreferredSize;
  fit->VerticalFit = FitMode::PreferredSize;
  Child(box, 0, 80, 0, 30);
  Child(box, 0, 50, 0, 30);
  RectTransform& ignored = Child(box, 0, 500, 0, 500);
  ignored.GetGameObject().GetComponent<LayoutElement>()->IgnoreLayout = true;
  LayoutRebuilder::ForceRebuildLayoutImmediate(box);
  EXPECT_EQ(box.GetRect().Size(), Vec2(80, 62));
  // A child switched off shrinks the fitted box at the next pending rebuild.
  box.GetChild(0)->GetGameObject().SetActive(false);
  // Only the 50 x 30 child still counts, and a single child brings no spacing.
  LayoutRebuilder::RebuildPending();
  EXPECT_EQ(box.GetRect().Size(), Vec2(50, 30));
}

// The ratio is width over height: a width of 120 gives 120 / (4/3) = 90, and a height of 60 gives
// 80. The parent is wider than 4:3, so fitting inside is limited by its height, 200 * 4/3 =
// 266.67, while enveloping takes the full width and overflows to a height of 300.
TEST_F(LayoutTest, AspectFitterModes) {
  struct Case {
    AspectMode mode;
    Vec2 size;
  };
  // Parent 400 x 200, ratio 4:3, the child starts at 120 x 60.
  const Case cases[] = {
      {AspectMode::WidthControlsHeight, {120, 90}},
      {AspectMode::HeightControlsWidth, {80, 60}},
      {AspectMode::FitInParent, {266.6667f, 200}},
      {AspectMode::EnvelopeParent, {400, 300}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    RectTransform& box = Box({400, 200});
    RectTransform& child = RectTransform::Create("Child", &box);
    child.SetSizeDelta({120, 60});
    auto* f = child.GetGameObject().AddComponent<AspectRatioFitter>();
    f->Mode = c.mode;
    f->AspectRatio = 4.0f / 3.0f;
    // Nothing is forced here: adding the fitter must have queued the child, and the fields set
    // since then must be the ones used.
    LayoutRebuilder::RebuildPending();
    EXPECT_NEAR(child.GetRect().width, c.size.x, 1e-3f);
    EXPECT_NEAR(child.GetRect().height, c.size.y, 1e-3f);
    DestroyImmediate(&box.GetGameObject());
  }
}

// Components added to or removed from a laid-out child count at the next rebuild.
TEST_F(LayoutTest, ComponentsAddedAndRemovedAfterALayoutCountAtTheNext) {
  RectTransform& box = Box({200, 50});
  auto* g = box.GetGameObject().AddComponent<HorizontalLayoutGroup>();
  // Without expansion the children keep their preferred widths, so b's left edge equals a's width
  // and shows what a was given.
  g->ChildForceExpandWidth = false;
  RectTransform& a = Child(box, 0, 40, 0);
  RectTransform& b = Child(box, 0, 60, 0);
  LayoutRebuilder::RebuildPending();
  ASSERT_NEAR(Span(b).x, 40, 1e-3f);
  auto* wider = a.GetGameObject().AddComponent<LayoutElement>();
  wider->Preferred[0] = 90;  // same priority, the larger wins
  LayoutRebuilder::RebuildPending();
  EXPECT_NEAR(Span(a).y, 90, 1e-3f);
  EXPECT_NEAR(Span(b).x, 90, 1e-3f);
  // One element that ignores layout takes the whole object out, even though its other two elements
  // still ask for a width. So b moves to the left edge.
  a.GetGameObject().AddComponent<LayoutElement>()->IgnoreLayout = true;
  LayoutRebuilder::RebuildPending();
  EXPECT_NEAR(Span(b).x, 0, 1e-3f);
  // The element added last is the one that ignores layout, so back() relies on the components
  // being listed in the order they were added. Once the wider one is gone too, the original 40
  // applies again.
  a.GetGameObject().RemoveComponent(a.GetGameObject().GetComponents<LayoutElement>().back());
  a.GetGameObject().RemoveComponent(wider);
  LayoutRebuilder::RebuildPending();
  EXPECT_NEAR(Span(a).y, 40, 1e-3f);
  EXPECT_NEAR(Span(b).x, 40, 1e-3f);
}

}  // namespace
}  // namespace engine::ui
