/*
 * Checks how a rectangle follows from anchors, pivot, anchored position and size delta, and that
 * it stays consistent when parents, anchors or positions change. Most tests hang a child on a 400
 * x 200 parent whose lower left corner is the world origin, so expected world corners can be
 * worked out by hand. The others cover the size change hook, conversion between screen and local
 * points, and loading from scene files.
 */
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

using engine::test::EngineFixture;

class RectTransformTest : public EngineFixture {};

// Compares each component within a thousandth, because world corners pass through float
// transforms. Failures are reported from inside this helper, so the table test adds a trace with
// the case's name.
void ExpectVec(Vec3 a, Vec3 b) {
  EXPECT_NEAR(a.x, b.x, 1e-3f);
  EXPECT_NEAR(a.y, b.y, 1e-3f);
  EXPECT_NEAR(a.z, b.z, 1e-3f);
}

// A 400 x 200 parent whose lower-left corner is the world origin.
RectTransform& Parent() {
  RectTransform& p = RectTransform::Create("Parent");
  p.SetPivot({0, 0});
  p.SetSizeDelta({400, 200});
  return p;
}

// The rect holds x, y, width and height measured from the pivot, which is why x and y are negative
// for a pivot inside the rectangle.
struct RectCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect rect;       // in the child's own space
  Vec3 lowerLeft;  // world
  Vec3 upperRight;
};

// The size is the anchor span plus the size delta, and the pivot sits at its share of the span
// plus the position. For the top stretch the width is 400 + 0 and the height 0 + 30; the pivot is
// at (200, 200 - 5), so the corners run from (0, 165) to (400, 195). A negative width is kept as
// it is, which puts the "lower left" corner to the right of the "upper right" one.
TEST_F(RectTransformTest, RectAndCornersFromAnchorsPivotPositionAndSize) {
  const RectCase cases[] = {
      {"centred point anchor", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50},
       {-50, -25, 100, 50}, {150, 75, 0}, {250, 125, 0}},
      {"lower-left pivot, moved", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {10, -20}, {100, 50},
       {0, 0, 100, 50}, {210, 80, 0}, {310, 130, 0}},
      {"stretch with margins", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -40},
       {-190, -80, 380, 160}, {10, 20, 0}, {390, 180, 0}},
      {"stretch across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, -5}, {0, 30},
       {-200, -30, 400, 30}, {0, 165, 0}, {400, 195, 0}},
      {"right half, offset", {0.5f, 0}, {1, 1}, {0, 0}, {5, 0}, {-10, 0},
       {0, 0, 190, 200}, {205, 0, 0}, {395, 200, 0}},
      {"negative size", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-10, 20},
       {5, -10, -10, 20}, {205, 90, 0}, {195, 110, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RectTransform& p = Parent();
    RectTransform& r = RectTransform::Create("Child", &p);
    // By default SetAnchors keeps the rectangle where it is by changing the offsets, as the
    // re-anchoring test checks. Here false is passed and the offsets are set explicitly
    // afterwards.
    r.SetAnchors(c.anchorMin, c.anchorMax, false);
    r.SetPivot(c.pivot);
    r.SetAnchoredPosition(c.position);
    r.SetSizeDelta(c.sizeDelta);
    EXPECT_EQ(r.GetRect(), c.rect);
    auto corners = r.WorldCorners();
    ExpectVec(corners[0], c.lowerLeft);
    ExpectVec(corners[2], c.upperRight);
    ExpectVec(corners[1], {c.lowerLeft.x, c.upperRight.y, 0});
    ExpectVec(corners[3], {c.upperRight.x, c.lowerLeft.y, 0});
  }
}

TEST_F(RectTransformTest, NestedStretchFollowsTheOuterParent) {
  RectTransform& p = Parent();
  RectTransform& a = RectTransform::Create("A", &p);
  a.SetAnchors({0, 0}, {1, 1}, false);
  a.SetSizeDelta({-40, -40});  // 360 x 160
  RectTransform& b = RectTransform::Create("B", &a);
  b.SetAnchors({0, 0}, {0.5f, 1}, false);
  b.SetSizeDelta({0, 0});  // 180 x 160
  EXPECT_EQ(b.GetRect().Size(), Vec2(180, 160));
  ExpectVec(b.WorldCorners()[0], {20, 20, 0});
  // Only the outermost parent is resized. The middle one becomes 760 x 360 and the inner one half
  // of that width, 380, so its right edge is at 20 + 380 = 400. No layout or update call is needed
  // in between.
  p.SetSizeDelta({800, 400});
  EXPECT_EQ(a.GetRect().Size(), Vec2(760, 360));
  EXPECT_EQ(b.GetRect().Size(), Vec2(380, 360));
  ExpectVec(b.WorldCorners()[2], {400, 380, 0});
}

// Keeping the rectangle means new offsets: with anchors stretched over 400 x 200, a 60 x 40 child
// needs a size delta of (-340, -160). Under the 100 x 100 parent this becomes (-40, -60), which
// explains the final size: 200 - 40 = 160 and 200 - 60 = 140.
TEST_F(RectTransformTest, ReanchoringAndReparentingKeepTheWorldRectangle) {
  RectTransform& p = Parent();
  RectTransform& r = RectTransform::Create("Child", &p);
  r.SetAnchoredPosition({30, 10});
  r.SetSizeDelta({60, 40});
  const auto before = r.WorldCorners();
  r.SetAnchors({0, 0}, {1, 1});
  EXPECT_EQ(r.AnchorMin(), Vec2(0));
  for (int i = 0; i < 4; ++i) ExpectVec(r.WorldCorners()[i], before[i]);

  RectTransform& q = RectTransform::Create("Other");
  q.SetPivot({0, 0});
  q.SetSizeDelta({100, 100});
  q.SetLocalPosition({500, 500, 0});
  r.SetParent(&q, true);
  for (int i = 0; i < 4; ++i) ExpectVec(r.WorldCorners()[i], before[i]);
  q.SetSizeDelta({200, 200});  // stretched anchors: the child grows with it
  EXPECT_EQ(r.GetRect().Size(), Vec2(160, 140));
}

TEST_F(RectTransformTest, AForeignMoveBecomesTheAnchoredPosition) {
  RectTransform& p = Parent();
  RectTransform& r = RectTransform::Create("Child", &p);
  r.SetPosition({250, 120, 0});
  // The anchor is the parent's centre, (200, 100), so a world position of (250, 120) is an offset
  // of (50, 20). That offset is what is kept when the parent is resized.
  EXPECT_EQ(r.AnchoredPosition(), Vec2(50, 20));
  p.SetSizeDelta({600, 200});  // the point anchor moves by 100: so does the child
  ExpectVec(r.Position(), {350, 120, 0});
}

class SizeCounter : public Component {
 public:
  int calls = 0;
  void OnRectTransformDimensionsChange() override { ++calls; }
};

// The hook must fire when the size changes, whether through the object's own size delta or a
// stretched parent. Moves, pivot changes and setting an equal value must not fire it, as listeners
// may do costly work in it.
TEST_F(RectTransformTest, OneSizeHookPerRealChange) {
  RectTransform& p = Parent();
  RectTransform& r = RectTransform::Create("Child", &p);
  r.SetAnchors({0, 0}, {1, 1}, false);
  r.SetSizeDelta({0, 0});
  // Added after the first setup, so those changes are not counted.
  auto* counter = r.GetGameObject().AddComponent<SizeCounter>();
  r.SetAnchoredPosition({5, 5});  // moves, same size
  EXPECT_EQ(counter->calls, 0);
  p.SetSizeDelta({500, 200});  // through the parent
  EXPECT_EQ(counter->calls, 1);
  r.SetSizeDelta({0, 0});  // no change
  EXPECT_EQ(counter->calls, 1);
  r.SetSizeDelta({10, 0});
  EXPECT_EQ(counter->calls, 2);
  r.SetPivot({0, 0});  // same size
  EXPECT_EQ(counter->calls, 2);
}

TEST_F(RectTransformTest, ScreenPointRoundTripOnOverlayAndCameraCanvases) {
  for (RenderMode mode : {RenderMode::ScreenSpaceOverlay, RenderMode::ScreenSpaceCamera}) {
    SCOPED_TRACE(static_cast<int>(mode));
    GameObject* camObj = GameObject::Create("Camera");
    auto* cam = camObj->AddComponent<Camera>();
    // An off-centre, tilted camera, so a conversion that ignored its position or rotation would
    // fail.
    camObj->GetTransform().SetPosition({3, 1, -4});
    camObj->GetTransform().SetEulerAngles({10, 20, 0});
    RectTransform& root = RectTransform::Create("Canvas");
    auto* canvas = root.GetGameObject().AddComponent<Canvas>();
    canvas->Mode = mode;
    canvas->WorldCamera = cam;
    canvas->PlaneDistance = 10;
    // The canvas is updated once its mode, camera and distance are set, and before the panel's
    // points are converted.
    Canvas::UpdateAll();
    RectTransform& panel = RectTransform::Create("Panel", &canvas->GetRectTransform());
    panel.SetAnchoredPosition({100, -50});
    panel.SetSizeDelta({300, 200});
    Camera* through = canvas->EventCamera();
    // The camera is assigned in both modes, so a null result comes from the overlay mode alone.
    // The screen helpers are given that null as it is.
    EXPECT_EQ(through != nullptr, mode == RenderMode::ScreenSpaceCamera);
    // The panel reaches 150 px sideways and 100 px up and down from its centre, so the last point
    // is just one pixel inside a corner.
    for (Vec2 local : {Vec2(0, 0), Vec2(-140, 90), Vec2(149, -99)}) {
      const Vec3 world = panel.TransformPoint({local, 0});
      const Vec2 screen = screen_math::WorldToScreenPoint(through, world);
      Vec2 back;
      ASSERT_TRUE(screen_math::ScreenPointToLocalPointInRectangle(panel, screen, through, back));
      EXPECT_NEAR(back.x, local.x, 0.05f);
      EXPECT_NEAR(back.y, local.y, 0.05f);
      EXPECT_TRUE(screen_math::RectangleContainsScreenPoint(panel, screen, through));
    }
    // The panel's centre is 100 px right of and 50 px below the screen's centre.
    const Vec2 centre = screen_math::WorldToScreenPoint(through, panel.Position());
    EXPECT_NEAR(centre.x, 640 + 100, 0.05f);
    EXPECT_NEAR(centre.y, 360 - 50, 0.05f);
    // The panel's centre is at x = 740 and its right edge at 890, so x = 900 misses by 10 px. The
    // height, 50 px above the panel's centre, is within range, so only x decides.
    EXPECT_FALSE(screen_math::RectangleContainsScreenPoint(panel, {640 + 260, 360}, through));
    // A plane seen edge-on is a miss, never NaN.
    panel.SetRotation((through ? cam->GetTransform().Rotation() : Quat(1, 0, 0, 0)) * math::FromEuler({0, 90, 0}));
    // Turned by 90 degrees from the viewer, the panel's plane is parallel to the line of sight
    // through the screen's centre, so there is no point to return.
    Vec2 miss;
    EXPECT_FALSE(screen_math::ScreenPointToLocalPointInRectangle(panel, {640, 360}, through, miss));
    DestroyImmediate(camObj);
    DestroyImmediate(&root.GetGameObject());
  }
}

TEST_F(RectTransformTest, LoadsFromASceneFileAndRefusesBadAnchors) {
  auto doc = SceneFile::Parse(R"({"objects": [{"name": "P", "components": [
      {"type": "RectTransform", "fields": {"Pivot": [0, 0], "SizeDelta": [200, 100]}}],
    "children": [{"name": "C", "components": [
      {"type": "RectTransform", "fields": {"AnchorMin": [0, 0], "AnchorMax": [1, 1], "SizeDelta": [-10, -10]}}]}]}]})",
                              "t.json");
  auto roots = SceneFile::Build(doc, "t.json", SceneManager::ActiveScene());
  auto* c = dynamic_cast<RectTransform*>(roots[0]->GetTransform().Find("C"));
  // Find returns the base transform type. The null check stops the test if the child is missing or
  // was built with a plain transform.
  ASSERT_NE(c, nullptr);
  // The size comes from the stretched anchors: the parent's 200 x 100 minus 10 on both axes.
  EXPECT_EQ(c->GetRect().Size(), Vec2(190, 90));
  // Written and read back the same.
  auto copy = SceneFile::Build(SceneFile::Write(roots), "copy", SceneManager::ActiveScene());
  auto* c2 = dynamic_cast<RectTransform*>(copy[0]->GetTransform().Find("C"));
  ASSERT_NE(c2, nullptr);
  // Equal rects show that the parent's size and the child's anchors and size delta survived being
  // written, since the result depends on all of them.
  EXPECT_EQ(c2->GetRect(), c->GetRect());

  // The minimum is above the maximum on x only, so one bad axis is enough to refuse. Parsing
  // happens outside the try block: the text itself is well formed, and the error has to come from
  // Build.
  auto bad = SceneFile::Parse(R"({"objects": [{"name": "Bad", "components": [
      {"type": "RectTransform", "fields": {"AnchorMin": [0.6, 0], "AnchorMax": [0.4, 1]}}]}]})", "bad.json");
  try {
    SceneFile::Build(bad, "bad.json", SceneManager::ActiveScene());
    FAIL() << "no error";
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("bad.json"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("anchor min above"), std::string::npos) << e.what();
  }
}

}  // namespace
}  // namespace engine::ui
