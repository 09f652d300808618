// The line renderer's vertex tables: quads, caps, joins and their gates, pairs, Bézier
// smoothing, relative space, the vertex limit, bad points and what does not rebuild.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/authoring/WidgetSprites.h"
#include "game/ui/graphics/BezierPath.h"
#include "game/ui/graphics/UILineRenderer.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Utils {
namespace {

using engine::Vec2;
using engine::Vec3;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

// Makes a line on a rectangle of its own and compares its vertex table with positions worked out
// by hand. Each quad takes four vertices in a row, and where a join has its own quad, that quad
// comes before the two it connects. The vertex numbers in the tests rest on this order.
class LineTest : public engine::test::EngineFixture {
 protected:
  // With the default pivot of (0, 0), vertex positions are in the same coordinates as the points
  // given.
  UILineRenderer& Line(std::vector<Vec2> points, Vec2 pivot = {0, 0}, Vec2 size = {100, 100}) {
    auto& rt = engine::ui::RectTransform::Create("Line");
    rt.SetPivot(pivot);
    rt.SetSizeDelta(size);
    auto* line = rt.GetGameObject().AddComponent<UILineRenderer>();
    line->SetPoints(std::move(points));
    return *line;
  }
  static Vec2 P(const VertexHelper& vh, int i) { return Vec2(vh.Vertex(i).position); }
  // The shoelace formula over four vertices in a row, with the modulo closing the loop. The
  // absolute value makes the winding irrelevant: a quad 10 long and 2 thick gives 20, and a
  // collapsed join gives 0.
  static float QuadArea(const VertexHelper& vh, int first) {
    float a = 0;
    for (int k = 0; k < 4; ++k) {
      const Vec2 p = P(vh, first + k), q = P(vh, first + (k + 1) % 4);
      a += p.x * q.y - q.x * p.y;
    }
    return std::fabs(a) / 2;
  }
  static void ExpectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
  }
  // Points along a turn: 10 units right, then 10 units at `turn` degrees to the left of that.
  static std::vector<Vec2> Turn(float turnDegrees, float length = 10) {
    // Both segments have the same length, and the path starts along +x: Turn(90) gives (0, 0),
    // (10, 0), (10, 10).
    const float a = turnDegrees * std::numbers::pi_v<float> / 180;
    return {{0, 0}, {length, 0}, {length + length * std::cos(a), length * std::sin(a)}};
  }
};

TEST_F(LineTest, NoPointsOrOnePointDrawNothing) {
  EXPECT_EQ(Line({}).Mesh().CurrentVertCount(), 0);
  EXPECT_EQ(Line({{3, 4}}).Mesh().CurrentVertCount(), 0);
  UILineRenderer& l = Line({});
  // A segment list with one lone point must draw nothing either, like the single point above.
  l.SetSegments({{{5, 5}}});
  EXPECT_EQ(l.Mesh().CurrentVertCount(), 0);
}

TEST_F(LineTest, TwoPointsMakeOneQuadAcrossTheThicknessWithTheSpriteMiddle) {
  const VertexHelper& vh = Line({{0, 0}, {10, 0}}).Mesh();
  ASSERT_EQ(vh.CurrentVertCount(), 4);
  ASSERT_EQ(vh.Indices(), (std::vector<uint32_t>{0, 1, 2, 2, 3, 0}));
  // The default thickness is 2, so the edges lie 1 to each side. The order is V0 start right, V1
  // start left, V2 end left and V3 end right, as seen along the line; the join tests use these
  // names.
  const Vec2 pos[4] = {{0, -1}, {0, 1}, {10, 1}, {10, -1}};
  // Without caps u stays at the sprite's middle, and v runs from 0 to 1 across the thickness.
  const Vec2 uv[4] = {{0.5f, 0}, {0.5f, 1}, {0.5f, 1}, {0.5f, 0}};
  for (int i = 0; i < 4; ++i) {
    ExpectNear(P(vh, i), pos[i], "position " + std::to_string(i));
    EXPECT_EQ(vh.Vertex(i).uv0, uv[i]) << i;
    EXPECT_EQ(vh.Vertex(i).color, (engine::ui::Color32{255, 255, 255, 255}));
  }
}

TEST_F(LineTest, CapsAddHalfAThicknessAtEachEndWithTheSpriteBorders) {
  struct Case {
    JoinType joins;
    int vertices;  // three quads, and with bevels a flat join quad at each cap
  };
  // A cap, the segment and a cap make 3 quads, or 12 vertices. Bevels add 2 join quads for 20,
  // while a miter needs none on a straight line.
  for (const Case c : {Case{JoinType::Bevel, 20}, Case{JoinType::Miter, 12}}) {
    UILineRenderer& l = Line({{0, 0}, {10, 0}});
    l.SetLineCaps(true);
    l.LineJoins = c.joins;
    // LineJoins is assigned as a plain field, so the rebuild has to be asked for.
    l.SetAllDirty();
    const VertexHelper& vh = l.Mesh();
    ASSERT_EQ(vh.CurrentVertCount(), c.vertices);
    float lo = 1e9f, hi = -1e9f;
    for (const UIVertex& v : vh.Vertices()) lo = std::min(lo, v.position.x), hi = std::max(hi, v.position.x);
    // Half of the thickness 2 is 1, which stretches the line from 0..10 to -1..11.
    EXPECT_NEAR(lo, -1, 1e-5f);
    EXPECT_NEAR(hi, 11, 1e-5f);
    // The start cap shows the left border, the end cap the right one. Each joint's quad
    // comes before the quad it follows: with bevels (join, cap, join, segment, cap), all flat.
    const bool bevel = c.joins == JoinType::Bevel;
    // With bevels, vertices 0 to 3 are the first join, so the start cap begins at 4. The end cap
    // is the last quad in both cases, at 16 or 8.
    const int startCap = bevel ? 4 : 0, endCap = c.vertices - 4;
    EXPECT_EQ(vh.Vertex(startCap).uv0, Vec2(0, 0));
    EXPECT_EQ(vh.Vertex(startCap + 2).uv0, Vec2(0.5f, 1));
    EXPECT_EQ(vh.Vertex(endCap + 2).uv0, Vec2(1, 1));
    if (bevel) {
      EXPECT_NEAR(QuadArea(vh, 0), 0, 1e-4f);
      EXPECT_NEAR(QuadArea(vh, 8), 0, 1e-4f);
    }
  }
}

TEST_F(LineTest, CollinearPointsGetAFlatBevelQuad) {
  const VertexHelper& vh = Line({{0, 0}, {10, 0}, {20, 0}}).Mesh();
  ASSERT_EQ(vh.CurrentVertCount(), 12);
  // Order: the join quad, then quad 0, then quad 1.
  EXPECT_NEAR(QuadArea(vh, 0), 0, 1e-4f);
  // The join takes vertices 0 to 3, so 6 and 7 are V2 and V3 of the first quad.
  ExpectNear(P(vh, 6), {10, 1}, "the first quad's end, not moved");
  ExpectNear(P(vh, 7), {10, -1}, "the first quad's end, not moved");
}

TEST_F(LineTest, ARightAngleOfThicknessTwoBevelsOrMitersByOneUnit) {
  {
    // The segments run right and then up, with edges 1 from the centre line. Their inner edges y =
    // 1 and x = 9 cross at (9, 1), one unit back from the joint on both sides.
    const VertexHelper& vh = Line(Turn(90)).Mesh();  // a left turn: the inner side is the left edge
    ASSERT_EQ(vh.CurrentVertCount(), 12);
    // Join quad (A.V2, A.V3, B.V0, B.V1), then A, then B.
    ExpectNear(P(vh, 0), {9, 1}, "join: inner corner");
    ExpectNear(P(vh, 1), {10, -1}, "join: A's outer end");
    ExpectNear(P(vh, 2), {11, 0}, "join: B's outer start");
    ExpectNear(P(vh, 6), {9, 1}, "A.V2 pulled back 1");
    ExpectNear(P(vh, 9), {9, 1}, "B.V1 pulled back 1");
    // Two of the join's corners coincide at (9, 1), which leaves a triangle with (10, -1) and (11,
    // 0): half of the cross product 3.
    EXPECT_NEAR(QuadArea(vh, 0), 1.5f, 1e-4f);
  }
  UILineRenderer& m = Line(Turn(90));
  m.LineJoins = JoinType::Miter;
  m.SetAllDirty();
  const VertexHelper& vh = m.Mesh();
  // A quad now begins at 0 and B at 4. The outer edges y = -1 and x = 11 are lengthened until they
  // meet at (11, -1), so there is no gap for a join quad to fill.
  ASSERT_EQ(vh.CurrentVertCount(), 8) << "no join quad";
  ExpectNear(P(vh, 2), {9, 1}, "A.V2 inner");
  ExpectNear(P(vh, 3), {11, -1}, "A.V3: the outer edge extended 1");
  ExpectNear(P(vh, 4), {11, -1}, "B.V0 meets it");
  ExpectNear(P(vh, 5), {9, 1}, "B.V1 inner");
}

TEST_F(LineTest, TheJoinsAngleAndLengthGates) {
  // θ is the angle between the segments' edges: 180° straight on, smaller for sharper turns.
  struct Case {
    float turn;  // degrees to the left; θ = 180 − turn
    float length;
    JoinType joins;
    int vertices;
    bool moved;
  };
  // By geometry the edges meet 1 / tan(θ/2) from the joint: about 5.7 at 20°, 11.4 at 10° and 2.7
  // at 40°. At length 40 these are all under half a segment, so the angle alone decides those
  // rows. At length 1.9 and 90° the distance 1 exceeds 0.95, so the length decides.
  const Case cases[] = {
      {160, 40, JoinType::Miter, 8, true},    // θ 20°: mitered
      {170, 40, JoinType::Miter, 12, false},  // θ 10°: neither gate opens, only the join quad
      {160, 40, JoinType::Bevel, 12, false},  // θ 20°: under the bevel's 30°
      {140, 40, JoinType::Bevel, 12, true},   // θ 40°: pulled in
      {90, 1.9f, JoinType::Bevel, 12, false}, // d = 1 reaches half a segment
      {90, 1.9f, JoinType::Miter, 12, false},
  };
  for (const Case& c : cases) {
    UILineRenderer& l = Line(Turn(c.turn, c.length));
    l.LineJoins = c.joins;
    l.SetAllDirty();
    const VertexHelper& vh = l.Mesh();
    ASSERT_EQ(vh.CurrentVertCount(), c.vertices) << c.turn << " " << c.length;
    // Twelve vertices mean that a join quad comes first, so A starts at 4. With 8 there is none.
    const int a = c.vertices == 12 ? 4 : 0;  // A's first vertex
    // Without a join, A ends at (length, 1) and (length, -1); a shift of either corner counts as
    // moved.
    const bool moved = glm::distance(P(vh, a + 2), Vec2(c.length, 1)) > 1e-3f ||
                       glm::distance(P(vh, a + 3), Vec2(c.length, -1)) > 1e-3f;
    EXPECT_EQ(moved, c.moved) << c.turn << " " << c.length;
    engine::DestroyImmediate(&l.GetGameObject());
  }
}

TEST_F(LineTest, AJointOfZeroAngleOrLengthPutsNoNaNInAVertex) {
  // At θ = 0 the tangent used for the join distance is 0, and an edge of no length has no
  // direction to normalise. Either could put a division by zero into the positions.
  const std::vector<std::vector<Vec2>> lines = {
      {{0, 0}, {10, 0}, {0, 0}},           // back on itself: θ = 0
      {{0, 0}, {10, 0}, {10, 0}, {20, 0}},  // a repeated point: an edge of no length
  };
  for (JoinType joins : {JoinType::Bevel, JoinType::Miter})
    for (const auto& pts : lines) {
      UILineRenderer& l = Line(pts);
      l.LineJoins = joins;
      // Comes after the joins are chosen, so the refresh made by this setter covers both.
      l.SetLineCaps(true);
      for (const UIVertex& v : l.Mesh().Vertices())
        EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
      EXPECT_GT(l.Mesh().CurrentVertCount(), 0);
      engine::DestroyImmediate(&l.GetGameObject());
    }
}

TEST_F(LineTest, PairsDrawSeparateLinesAndDropAnOddLastPoint) {
  UILineRenderer& l = Line({{0, 0}, {10, 0}, {0, 20}, {10, 20}, {50, 50}});
  l.SetLineList(true);
  const VertexHelper& vh = l.Mesh();
  // Two pairs make two quads with no join between them, although the points are stored in one
  // list.
  ASSERT_EQ(vh.CurrentVertCount(), 8);
  // The second line's first vertex is its right-hand start corner, 1 below (0, 20).
  ExpectNear(P(vh, 4), {0, 19}, "the second line's start");
  // The unpaired point at (50, 50) would have pushed a vertex past x = 11.
  for (const UIVertex& v : vh.Vertices()) EXPECT_LT(v.position.x, 11);
}

TEST_F(LineTest, BezierSmoothingCounts) {
  // Two cubic curves that share the point (40, 0): four points make the first curve, and three
  // more the second.
  const std::vector<Vec2> seven = {{0, 0}, {10, 30}, {30, 30}, {40, 0}, {50, -30}, {70, -30}, {80, 0}};
  struct Case {
    BezierType mode;
    int points, segments;
    int drawn;  // points of the smoothed line
  };
  // One curve needs four points and each further curve three more, so 4 to 6 points give one curve
  // and 7 give two. The smoothed line has curves * segments + 1 points: 11 for one curve, 21 for
  // two. Three points are too few and are drawn as they are. A segment count of zero or less
  // leaves a single point, which draws nothing.
  const Case cases[] = {
      {BezierType::Basic, 3, 10, 3},     {BezierType::Basic, 4, 10, 11},    {BezierType::Basic, 5, 10, 11},
      {BezierType::Basic, 6, 10, 11},    {BezierType::Basic, 7, 10, 21},    {BezierType::Improved, 7, 10, 21},
      {BezierType::Improved, 4, 4, 5},   {BezierType::Basic, 4, 0, 1},      {BezierType::Improved, 7, -2, 1},
  };
  for (const Case& c : cases) {
    UILineRenderer& l = Line({seven.begin(), seven.begin() + c.points});
    l.BezierMode = c.mode;
    l.SetBezierSegmentsPerCurve(c.segments);
    // Neither the mode field nor the segment count asks for a rebuild by itself.
    l.SetAllDirty();
    // A strip of n points: n − 1 quads and n − 2 bevel quads.
    const int expected = c.drawn < 2 ? 0 : 4 * (2 * c.drawn - 3);
    EXPECT_EQ(l.Mesh().CurrentVertCount(), expected) << int(c.mode) << " " << c.points << " " << c.segments;
    engine::DestroyImmediate(&l.GetGameObject());
  }
  // Both fixed modes give the same points.
  BezierPath path;
  path.SetControlPoints(seven);
  const auto a = path.SamplePerCurve(), b = path.SampleSequential();
  ASSERT_EQ(a.size(), b.size());
  for (size_t i = 0; i < a.size(); ++i) ExpectNear(a[i], b[i], "point " + std::to_string(i));
  ExpectNear(a.back(), {80, 0}, "the last control point");
}

TEST_F(LineTest, QuickSmoothingSplitsOnlyWhereTheCurveBends) {
  BezierPath path;
  path.SetControlPoints({{0, 0}, {10, 0}, {20, 0}, {30, 0}});
  // A straight curve still gets its midpoint, so the result has three points and not two.
  EXPECT_EQ(path.SampleAdaptive().size(), 3u) << "straight: the ends and the forced midpoint";
  // The ends lie only 0.05 apart, and that alone keeps the curve from being split, however far its
  // control points reach.
  path.SetControlPoints({{0, 0}, {40, 40}, {-40, 40}, {0.05f, 0}});
  EXPECT_EQ(path.SampleAdaptive().size(), 2u) << "a closed loop: its ends only";
  // The second curve is the first one turned half a circle about (50, 0), so both split equally
  // often. The shared point is therefore the exact middle of the result, unless it were listed
  // twice.
  path.SetControlPoints({{0, 0}, {0, 50}, {50, 50}, {50, 0}, {50, -50}, {100, -50}, {100, 0}});
  const auto curve = path.SampleAdaptive();
  EXPECT_GT(curve.size(), 9u);
  ExpectNear(curve.front(), {0, 0}, "start");
  ExpectNear(curve.back(), {100, 0}, "end");
  ExpectNear(curve[curve.size() / 2], {50, 0}, "the shared point appears once, in the middle");
}

TEST_F(LineTest, RelativePointsSpanTheRectangleWhateverThePivot) {
  UILineRenderer& l = Line({{0, 0}, {1, 1}}, {0.5f, 0.5f}, {100, 50});
  l.SetRelativeSize(true);
  const VertexHelper& vh = l.Mesh();
  ASSERT_EQ(vh.CurrentVertCount(), 4);
  // The two start vertices lie half a thickness to either side, so their average is the point
  // itself. The centred pivot moves (0, 0) by half of 100 x 50.
  ExpectNear((P(vh, 0) + P(vh, 1)) / 2.0f, {-50, -25}, "(0, 0): the lower-left corner");
  ExpectNear((P(vh, 2) + P(vh, 3)) / 2.0f, {50, 25}, "(1, 1): the upper-right corner");
  EXPECT_NEAR(glm::distance(P(vh, 0), P(vh, 1)), 2, 1e-4f) << "the thickness stays in canvas units";
  // Not relative: the pivot fractions themselves are subtracted.
  const VertexHelper& plain = Line({{0, 0}, {10, 0}}, {0.5f, 0.5f}).Mesh();
  ExpectNear((P(plain, 0) + P(plain, 1)) / 2.0f, {-0.5f, -0.5f}, "(0, 0) at minus the pivot");
}

TEST_F(LineTest, OverTheVertexLimitTheMeshIsEmptiedWithAnError) {
  // Makes n separate lines of two points each. As a line list they take 4 vertices apiece: 16000
  // lines reach the limit of 64000 exactly, and one more gives 64004.
  auto pairs = [](int n) {
    std::vector<Vec2> pts;
    for (int i = 0; i < n; ++i) pts.insert(pts.end(), {{0, float(i)}, {5, float(i)}});
    return pts;
  };
  engine::LogCapture log;
  UILineRenderer& fits = Line(pairs(16000));
  fits.SetLineList(true);
  EXPECT_EQ(fits.Mesh().CurrentVertCount(), 64000);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
  UILineRenderer& over = Line(pairs(16001));
  over.SetLineList(true);
  EXPECT_EQ(over.Mesh().CurrentVertCount(), 0);
  EXPECT_TRUE(log.Contains("Max Verticies size is 64000, current mesh vertcies count is [64004] - Cannot Draw"));
  // With several lines the check runs after each; lines after an overflow are still drawn.
  UILineRenderer& many = Line({});
  many.SetLineList(true);
  many.SetSegments({pairs(16001), {{0, 0}, {1, 0}}});
  // The first segment overflows and empties the mesh, and the second then adds its own four
  // vertices.
  EXPECT_EQ(many.Mesh().CurrentVertCount(), 4);
}

TEST_F(LineTest, SettingTheSamePointsOrOnlyTheSegmentCountDoesNotRebuild) {
  UILineRenderer& l = Line({{0, 0}, {10, 0}});
  // Forces the first build, so that the count taken next is a steady baseline.
  l.Mesh();
  const uint64_t built = l.RebuildCount();
  l.SetPoints({{0, 0}, {10, 0}});
  l.SetBezierSegmentsPerCurve(3);
  l.Mesh();
  EXPECT_EQ(l.RebuildCount(), built);
  // The edit changes the very list that SetPoints compares with, so the two are equal and no
  // rebuild is requested. The new point appears at the next refresh, whatever causes it.
  l.m_points[1] = {20, 0};  // edited in place, then set again: still the same points
  l.SetPoints(l.m_points);
  l.Mesh();
  EXPECT_EQ(l.RebuildCount(), built);
  l.SetLineThickness(l.LineThickness());  // the other setters always refresh
  l.Mesh();
  EXPECT_EQ(l.RebuildCount(), built + 1);
  ExpectNear(P(l.Mesh(), 2), {20, 1}, "the edit shows at the refresh");
}

TEST_F(LineTest, NonFinitePointsFromCodeDrawNothingAndLogOnce) {
  engine::LogCapture log;
  UILineRenderer& l = Line({{0, 0}, {NAN, 3}, {10, 0}});
  EXPECT_EQ(l.Mesh().CurrentVertCount(), 0);
  // Forces another build of the same bad points: the mesh stays empty and no second error is
  // logged.
  l.SetLineThickness(4);
  EXPECT_EQ(l.Mesh().CurrentVertCount(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
  // New bad points, infinite this time, do not log again on this renderer either.
  l.SetPoints({{0, 0}, {INFINITY, 0}});
  EXPECT_EQ(l.Mesh().CurrentVertCount(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
}

TEST_F(LineTest, NonFinitePointsAreLoadErrorsNamingTheComponent) {
  UILineRenderer& l = Line({{0, 0}, {10, 0}});
  l.SetSegments({{{0, 0}, {1, 1}}});
  const nlohmann::json good = engine::SceneFile::Write({&l.GetGameObject()});
  engine::DestroyImmediate(&l.GetGameObject());
  // Spoils the second point of the plain list, then that of the first segment. The value is
  // written as the text "NaN" because JSON has no such number. The error has to name both the
  // component and the field.
  for (const char* field : {"m_points", "m_segments"}) {
    nlohmann::json doc = good;
    for (auto& c : doc["objects"][0]["components"])
      if (c["type"] == "UILineRenderer") {
        auto& f = c["fields"][field];
        (std::string(field) == "m_points" ? f[1] : f[0][1]) = {"NaN", 0.0};
      }
    try {
      engine::SceneFile::Load(doc.dump(), "line.json", engine::SceneManager::ActiveScene());
      ADD_FAILURE() << field << ": loaded";
    } catch (const engine::Error& e) {
      EXPECT_NE(std::string(e.what()).find("UILineRenderer"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(field), std::string::npos) << e.what();
    }
  }
  // The unspoiled file must load, which shows that the errors came from the changed value.
  auto roots = engine::SceneFile::Load(good.dump(), "line.json", engine::SceneManager::ActiveScene());
  EXPECT_EQ(roots.at(0)->GetComponent<UILineRenderer>()->Points(), (std::vector<Vec2>{{0, 0}, {10, 0}}));
}

TEST_F(LineTest, EachRendererKeepsItsOwnSpriteUvs) {
  auto sprite = engine::ui::LoadSprite(Varnholt::Strideon::Authoring::WidgetSprite("line"));
  UILineRenderer& textured = Line({{0, 0}, {10, 0}});
  textured.SetSprite(sprite);
  textured.SetLineCaps(true);
  UILineRenderer& plain = Line({{0, 0}, {10, 0}});
  textured.Mesh();
  // Building the plain line in between would expose UVs kept in a place shared by the renderers:
  // the textured line's next rebuild would then pick up the plain ones.
  plain.Mesh();  // built after the textured one
  textured.SetColor({1, 0, 0, 1});
  const VertexHelper& vh = textured.Mesh();
  // The lower-left corner of the sprite within its atlas texture, where the left cap's outer edge
  // begins.
  const Vec2 outer = sprite->UvMin();
  EXPECT_EQ(vh.Vertex(4).uv0, outer) << "the start cap's outer corner (after the join quad)";
  EXPECT_NE(vh.Vertex(4).uv0, Vec2(0, 0));
  EXPECT_EQ(plain.Mesh().Vertex(0).uv0, Vec2(0.5f, 0));
  EXPECT_EQ(textured.MainTexture(), static_cast<const engine::Texture*>(sprite->texture.get()));
}

TEST_F(LineTest, PointQueries) {
  UILineRenderer& l = Line({});
  l.SetSegments({{{1, 1}, {2, 2}}, {{3, 3}, {4, 4}, {5, 5}}});
  // Both numbers count from 1 here: the first point of the second segment.
  EXPECT_EQ(l.GetPosition(1, 2), Vec2(3, 3));
  EXPECT_EQ(l.GetPosition(4), Vec2(4, 4)) << "counted through every segment";
  // The point counts from 1 but the segment from 0, unlike in GetPosition.
  EXPECT_EQ(l.GetPositionBySegment(3, 1), Vec2(5, 5));
  // There are five points in all, so 9 is past the end and throws.
  EXPECT_THROW(l.GetPosition(9), std::out_of_range);
  EXPECT_EQ(UILineRenderer::GetClosestPoint({0, 0}, {10, 0}, {4, 7}), Vec2(4, 0));
  // The foot of the perpendicular would lie at x = -4, outside the segment, so the result is
  // clamped to its start.
  EXPECT_EQ(UILineRenderer::GetClosestPoint({0, 0}, {10, 0}, {-4, 7}), Vec2(0, 0));
  // A segment of no length returns its own point instead of dividing by a zero length.
  EXPECT_EQ(UILineRenderer::GetClosestPoint({2, 2}, {2, 2}, {9, 9}), Vec2(2, 2));
}

}  // namespace
}  // namespace Varnholt::Utils
