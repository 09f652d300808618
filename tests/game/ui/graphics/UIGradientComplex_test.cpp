// The gradient mesh effect on an image's quad and on random meshes: vertex colours, the
// cuts at the gradient's keys, the radial fan, bad settings and load errors.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/graphics/UIGradientComplex.h"
#include "tests/support/EngineFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Gradient;
using engine::Vec3;
using engine::Vec4;
using engine::ui::Color32;
using engine::ui::UIVertex;
using engine::ui::VertexHelper;

// Red at 0, green at 0.5 and blue at 1, opaque throughout. Halfway between two keys the channels
// mix evenly: time 0.25 gives (0.5, 0.5, 0), which is 128, 128, 0 in bytes.
const Gradient kRgb({{{1, 0, 0}, 0}, {{0, 1, 0}, 0.5f}, {{0, 0, 1}, 1}}, {{1, 0}, {1, 1}});

// Builds an image with the gradient effect on the same object and reads back the finished mesh.
// Quad stores the image it made in image_, and Mesh reads whichever image is stored there, so
// after a second Quad call Mesh shows the newer one. The static helpers reduce a mesh to sets of
// positions, sets of colours or an area, so the tests need not know the order in which the cuts
// add vertices.
class GradientTest : public engine::test::EngineFixture {
 protected:
  // A white image of w x h units whose pivot is its lower-left corner, with the effect beside it.
  UIGradientComplex& Quad(float w = 100, float h = 100, Vec4 colour = {1, 1, 1, 1}) {
    // With the pivot at the corner, vertices run from 0 to w and 0 to h. On the default 100 units,
    // x is the gradient time times 100 when zoom and offset are left alone.
    auto& rt = engine::ui::RectTransform::Create("Quad");
    rt.SetPivot({0, 0});
    rt.SetSizeDelta({w, h});
    image_ = rt.GetGameObject().AddComponent<engine::ui::Image>();
    image_->SetColor(colour);
    return *rt.GetGameObject().AddComponent<UIGradientComplex>();
  }
  const VertexHelper& Mesh() { return image_->Mesh(); }

  // Sums absolute areas, so triangles of opposite winding cannot cancel out. An unchanged sum
  // after cutting shows that no piece was lost or doubled. An empty mesh gives 0.
  static float Area(const VertexHelper& vh) {
    float area = 0;
    const auto& idx = vh.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) area += std::fabs(TriangleArea(vh, idx, i));
    return area;
  }
  // Half the cross product of two edges, positive for counter-clockwise corners: (0, 0), (10, 0),
  // (0, 10) gives 50. The argument i is the position in idx of the triangle's first index.
  static float TriangleArea(const VertexHelper& vh, const std::vector<uint32_t>& idx, size_t i) {
    const Vec3 a = vh.Vertex(idx[i]).position, b = vh.Vertex(idx[i + 1]).position, c = vh.Vertex(idx[i + 2]).position;
    return 0.5f * ((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y));
  }
  // The colour of every vertex at x (there must be one).
  static std::set<std::tuple<int, int, int, int>> ColoursAtX(const VertexHelper& vh, float x) {
    // Equal colours collapse in the set, so comparing with a single colour also proves that all
    // vertices at x agree. An empty result means that no vertex lies there.
    std::set<std::tuple<int, int, int, int>> out;
    for (const UIVertex& v : vh.Vertices())
      if (std::fabs(v.position.x - x) < 1e-3f) out.insert({v.color.r, v.color.g, v.color.b, v.color.a});
    return out;
  }
  // Rounds to thousandths so that vertices differing by float error count as one position, while a
  // stop at 32.5 stays exact.
  static std::set<float> Xs(const VertexHelper& vh) {
    std::set<float> out;
    for (const UIVertex& v : vh.Vertices()) out.insert(std::round(v.position.x * 1000) / 1000);
    return out;
  }

  // Not owned: the image belongs to its GameObject, and the pointer dangles once a test destroys
  // that object.
  engine::ui::Image* image_ = nullptr;
};

using Colours = std::set<std::tuple<int, int, int, int>>;

TEST_F(GradientTest, DefaultsMultiplyTheLeftEdgeByBlackAndTheRightByWhiteWithoutCuts) {
  Quad();
  const VertexHelper& vh = Mesh();
  // Four corners and two triangles are the plain quad, so no stop was added between the gradient's
  // ends.
  EXPECT_EQ(vh.CurrentVertCount(), 4);
  EXPECT_EQ(vh.CurrentIndexCount(), 6);
  EXPECT_EQ(ColoursAtX(vh, 0), (Colours{{0, 0, 0, 255}}));
  EXPECT_EQ(ColoursAtX(vh, 100), (Colours{{255, 255, 255, 255}}));
}

TEST_F(GradientTest, AMiddleKeyCutsBothTrianglesAtItsPositionInItsPureColour) {
  UIGradientComplex& g = Quad();
  g.SetEffectGradient(kRgb);
  // Override drops the image's own colour, so the expected values are those of the gradient
  // itself.
  g.SetBlendMode(BlendMode::Override);
  const VertexHelper& vh = Mesh();
  EXPECT_EQ(Xs(vh), (std::set<float>{0, 50, 100}));
  EXPECT_EQ(ColoursAtX(vh, 50), (Colours{{0, 255, 0, 255}}));
  EXPECT_EQ(ColoursAtX(vh, 0), (Colours{{255, 0, 0, 255}}));
  EXPECT_EQ(ColoursAtX(vh, 100), (Colours{{0, 0, 255, 255}}));
  // The cuts may split the quad in any way as long as the pieces still cover its 10000 square
  // units.
  EXPECT_NEAR(Area(vh), 100 * 100, 1e-2);
  // Each half is at least one triangle on each side of each of the quad's two triangles.
  EXPECT_GE(vh.CurrentIndexCount() / 3, 4);
}

TEST_F(GradientTest, CutVerticesStartWhiteSoTheTintDoesNotReachThem) {
  UIGradientComplex& g = Quad(100, 100, {1, 0, 0, 1});
  g.SetEffectGradient(kRgb);  // Multiply
  const VertexHelper& vh = Mesh();
  // A new vertex that took on the image's red would turn black when multiplied by green. Pure
  // green shows that it started white, while the original corner at x 100 keeps its red and does
  // turn black.
  EXPECT_EQ(ColoursAtX(vh, 50), (Colours{{0, 255, 0, 255}}));
  EXPECT_EQ(ColoursAtX(vh, 100), (Colours{{0, 0, 0, 255}})) << "red times blue";
}

TEST_F(GradientTest, ZoomAndOffsetChooseThePartOfTheGradientShown) {
  // One row holds the settings, the colours expected at both edges and the x positions where
  // vertices must lie.
  struct Case {
    float zoom, offset;
    Color32 left, right;
    std::set<float> xs;
  };
  // The zoom shows 1 / zoom of the gradient around its middle, and the offset shifts that window.
  // Zoom 4 shows a width of 0.25, from 0.375 to 0.625; at 0.375 three quarters of the way to green
  // is done, hence 64, 191, 0. Times outside 0..1 take the nearest end colour. A key that falls
  // exactly on an edge of the window makes no cut, as with zoom 1 and offset 1.
  const Case cases[] = {
      {2, 0, {128, 128, 0, 255}, {0, 128, 128, 255}, {0, 50, 100}},  // times 0.25 .. 0.75
      {1, 1, {255, 0, 0, 255}, {255, 0, 0, 255}, {0, 100}},          // times -1 .. 0
      {1, -1, {0, 0, 255, 255}, {0, 0, 255, 255}, {0, 100}},         // times 1 .. 2
      {4, 0, {64, 191, 0, 255}, {0, 191, 64, 255}, {0, 50, 100}},    // 0.375 .. 0.625
      {1, 0.5f, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 50, 100}},   // -0.5 .. 0.5: key 0 at 50
  };
  for (const Case& c : cases) {
    UIGradientComplex& g = Quad();
    g.SetEffectGradient(kRgb);
    g.SetBlendMode(BlendMode::Override);
    g.SetZoom(c.zoom);
    g.SetOffset(c.offset);
    const VertexHelper& vh = Mesh();
    // One colour stands for the whole edge: under Override the vertices at one x share a gradient
    // time. The sets hold ints, so the values are cast back to bytes before the comparison.
    const auto [lr, lg, lb, la] = *ColoursAtX(vh, 0).begin();
    const auto [rr, rg, rb, ra] = *ColoursAtX(vh, 100).begin();
    EXPECT_EQ((Color32{uint8_t(lr), uint8_t(lg), uint8_t(lb), uint8_t(la)}), c.left) << c.zoom << " " << c.offset;
    EXPECT_EQ((Color32{uint8_t(rr), uint8_t(rg), uint8_t(rb), uint8_t(ra)}), c.right) << c.zoom << " " << c.offset;
    EXPECT_EQ(Xs(vh), c.xs) << c.zoom << " " << c.offset;
    // Each row starts from a new quad, so no setting carries over from the row before.
    engine::DestroyImmediate(&g.GetGameObject());
  }
}

TEST_F(GradientTest, StopsUnderTwoUnitsAfterTheLastKeptOneAreDropped) {
  struct Case {
    std::vector<float> times;
    std::set<float> xs;
  };
  // On 100 units a time step of 0.01 is one unit. In the last row 30 is kept and 31 dropped; 32.5
  // is kept because it lies 2.5 from 30, although it is only 1.5 from the dropped 31; 33.5 is
  // dropped for being 1 from 32.5.
  const Case cases[] = {
      {{0.5f, 0.51f}, {0, 50, 100}},
      {{0.5f, 0.52f}, {0, 50, 52, 100}},
      {{0.3f, 0.31f, 0.325f, 0.335f}, {0, 30, 32.5f, 100}},
  };
  for (const Case& c : cases) {
    // The keys at 0 and 1 fall on the quad's edges and add no positions, so the extra ones in the
    // result come from the middle keys.
    std::vector<engine::GradientColorKey> keys{{{0, 0, 0}, 0}};
    for (float t : c.times) keys.push_back({{1, 1, 1}, t});
    keys.push_back({{0, 0, 0}, 1});
    UIGradientComplex& g = Quad();
    g.SetEffectGradient(Gradient(keys, {{1, 0}, {1, 1}}));
    EXPECT_EQ(Xs(Mesh()), c.xs);
    engine::DestroyImmediate(&g.GetGameObject());
  }
}

TEST_F(GradientTest, VerticalCutsAlongY) {
  // The sides differ on purpose: a cut placed by the width would lie at y 20 instead of 50.
  UIGradientComplex& g = Quad(40, 100);
  g.SetEffectGradient(kRgb);
  g.SetGradientType(GradientType::Vertical);
  g.SetBlendMode(BlendMode::Override);
  const VertexHelper& vh = Mesh();
  std::set<float> ys;
  for (const UIVertex& v : vh.Vertices()) {
    ys.insert(v.position.y);
    if (v.position.y == 50) EXPECT_EQ(v.color, (Color32{0, 255, 0, 255}));
  }
  EXPECT_EQ(ys, (std::set<float>{0, 50, 100}));
  EXPECT_NEAR(Area(vh), 40 * 100, 1e-2);
}

TEST_F(GradientTest, DiamondFansTheTriangleListAroundACentreAtAQuarterOfTheHeight) {
  // The unequal sides show that both centre coordinates come from the height: 100 / 4 is 25, while
  // a quarter of the width would be 15.
  UIGradientComplex& g = Quad(60, 100);
  g.SetGradientType(GradientType::Diamond);
  g.SetBlendMode(BlendMode::Override);
  const VertexHelper& vh = Mesh();
  // The quad's two triangles are written out as six separate vertices, and the centre follows as
  // number 6. Six fan triangles of three indices make 18.
  ASSERT_EQ(vh.CurrentVertCount(), 7);
  ASSERT_EQ(vh.CurrentIndexCount(), 18);
  const UIVertex& centre = vh.Vertex(6);
  EXPECT_EQ(centre.position, Vec3(25, 25, 0));
  EXPECT_EQ(centre.uv0, engine::Vec2(0.5f, 0.5f));
  EXPECT_EQ(centre.color, (Color32{0, 0, 0, 255})) << "distance 0: the gradient at time 0";
  // Four corners fill six places in the triangle list, so two are repeated. Where the fan joins a
  // corner to its own repeat, the triangle has no area.
  int flat = 0;
  for (size_t i = 0; i < 18; i += 3) flat += std::fabs(TriangleArea(vh, vh.Indices(), i)) < 1e-4f;
  EXPECT_EQ(flat, 2);
  // The corner (60, 100) lies sqrt(35² + 75²) from the centre, over a height of 100.
  const float t = std::sqrt(35.0f * 35 + 75.0f * 75) / 100;
  // The root of 6850 is about 82.8, so t is about 0.83. The default gradient runs from black to
  // white, which makes this corner a grey of about 211.
  EXPECT_EQ(vh.Vertex(2).color, Color32::From(Vec4(t, t, t, 1)));
}

TEST_F(GradientTest, AnUnknownTypeOrAZeroSizeLeavesTheMeshSane) {
  UIGradientComplex& g = Quad();
  // A value outside the types used here must leave the colours alone: the default gradient would
  // have turned the left edge black.
  g.SetGradientType(static_cast<GradientType>(7));
  EXPECT_EQ(ColoursAtX(Mesh(), 0), (Colours{{255, 255, 255, 255}}));
  // Zero width: every vertex takes the gradient at -shift, time 0 here.
  UIGradientComplex& thin = Quad(0.0f, 100);
  (void)thin;
  // Mesh now reads the thin quad, because the second Quad call replaced image_.
  const VertexHelper& vh = Mesh();
  for (const UIVertex& v : vh.Vertices()) EXPECT_EQ(v.color, (Color32{0, 0, 0, 255}));
}

TEST_F(GradientTest, NaNZoomOrOffsetKeepsTheOldValueAndWarns) {
  UIGradientComplex& g = Quad();
  g.SetZoom(3);
  g.SetOffset(0.25f);
  // Capturing starts after the two valid calls, so the count of 2 belongs to the NaN calls alone.
  engine::LogCapture log;
  g.SetZoom(NAN);
  g.SetOffset(NAN);
  EXPECT_EQ(g.Zoom(), 3);
  EXPECT_EQ(g.Offset(), 0.25f);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("Zoom"));
  // Finite values outside the range are clamped to its nearest end, not refused: 50 becomes 10 and
  // -4 becomes -1. NaN needs its own check because comparisons with it are false.
  g.SetZoom(50);
  g.SetOffset(-4);
  EXPECT_EQ(g.Zoom(), 10);
  EXPECT_EQ(g.Offset(), -1);
  for (const UIVertex& v : Mesh().Vertices()) EXPECT_EQ(v.color.a, 255);
}

TEST_F(GradientTest, BadGradientsAreLoadErrorsNamingTheComponent) {
  UIGradientComplex& g = Quad();
  g.SetEffectGradient(kRgb);
  // A valid file is written once, and each case then spoils a copy of it in a single place, so the
  // error can come from nothing else.
  const nlohmann::json good = engine::SceneFile::Write({&g.GetGameObject()});
  engine::DestroyImmediate(&g.GetGameObject());
  // Returns a reference into the document, so a change made through it changes the file that is
  // loaded. It throws if the component was not written at all.
  auto gradientOf = [](nlohmann::json& doc) -> nlohmann::json& {
    for (auto& o : doc["objects"])
      for (auto& c : o["components"])
        if (c["type"] == "UIGradientComplex") return c["fields"]["_effectGradient"];
    throw std::runtime_error("no gradient");
  };
  // The message is a part of the error text that tells one reason from another.
  struct Case {
    const char* what;
    std::function<void(nlohmann::json&)> spoil;
    const char* message;
  };
  const Case cases[] = {
      {"colour key after 1", [](nlohmann::json& gr) { gr["ColorKeys"][2]["Time"] = 1.5; }, "outside 0..1"},
      {"alpha key before 0", [](nlohmann::json& gr) { gr["AlphaKeys"][0]["Time"] = -0.1; }, "outside 0..1"},
      {"no colour key", [](nlohmann::json& gr) { gr["ColorKeys"] = nlohmann::json::array(); }, "colour key"},
  };
  for (const Case& c : cases) {
    nlohmann::json doc = good;
    c.spoil(gradientOf(doc));
    try {
      engine::SceneFile::Load(doc.dump(), "gradient.json", engine::SceneManager::ActiveScene());
      // Reached only when Load did not throw, which means that the bad gradient was accepted.
      ADD_FAILURE() << c.what << ": loaded";
    } catch (const engine::Error& e) {
      EXPECT_NE(std::string(e.what()).find("UIGradientComplex"), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // The untouched file loads, its keys intact.
  auto roots = engine::SceneFile::Load(good.dump(), "gradient.json", engine::SceneManager::ActiveScene());
  ASSERT_EQ(roots.size(), 1u);
  // Also proves the round trip: the keys written to JSON and read back equal the original
  // gradient.
  EXPECT_EQ(roots[0]->GetComponent<UIGradientComplex>()->EffectGradient(), kRgb);
}

// Random triangles under random gradients: the cut mesh covers the same area and no
// triangle reaches across a stop.
TEST_F(GradientTest, CuttingRandomMeshesKeepsTheirAreaAndNoTriangleCrossesAStop) {
  // The fixed seed repeats the same rounds on each run, so a failing round can be reproduced by
  // its number.
  std::mt19937 rng(20);
  std::uniform_real_distribution<float> coord(-200, 200), unit(0, 1);
  auto& rt = engine::ui::RectTransform::Create("Random");
  auto* g = rt.GetGameObject().AddComponent<UIGradientComplex>();
  for (int round = 0; round < 200; ++round) {
    const auto type = round % 2 ? GradientType::Vertical : GradientType::Horizontal;
    g->SetGradientType(type);
    std::vector<engine::GradientColorKey> keys;
    // The rounds step through 2 to 7 keys and, below, 1 to 7 triangles, while the axis alternates.
    const int nKeys = 2 + round % 6;
    // The key times are random and handed over unsorted.
    for (int k = 0; k < nKeys; ++k) keys.push_back({{unit(rng), unit(rng), unit(rng)}, unit(rng)});
    g->SetEffectGradient(Gradient(keys, {{1, 0}, {1, 1}}));
    // Zoom runs from 0.5 to 2.5 and the offset from -0.5 to 0.5. A zoom below 1 shows more than
    // the whole gradient: at 0.5 and no offset, the window is -0.5 to 1.5.
    g->SetZoom(0.5f + 2 * unit(rng));
    g->SetOffset(unit(rng) - 0.5f);
    VertexHelper vh;
    const int nTris = 1 + round % 7;
    for (int t = 0; t < nTris; ++t) {
      // Each triangle gets three vertices of its own, so triangles may overlap but share no
      // corners.
      const uint32_t first = vh.CurrentVertCount();
      for (int k = 0; k < 3; ++k) vh.AddVert(Vec3(coord(rng), coord(rng), 0), Color32{}, {unit(rng), unit(rng)});
      vh.AddTriangle(first, first + 1, first + 2);
    }
    // The area and the extent must be taken now, because ModifyMesh changes vh in place.
    const float before = Area(vh);
    float lo = 1e9f, hi = -1e9f;
    for (const UIVertex& v : vh.Vertices()) {
      const float p = type == GradientType::Horizontal ? v.position.x : v.position.y;
      lo = std::min(lo, p);
      hi = std::max(hi, p);
    }
    // Calls the effect directly on the mesh, with no image involved.
    g->ModifyMesh(vh);
    // The relative part covers float error on large meshes, the fixed part meshes with hardly any
    // area.
    EXPECT_NEAR(Area(vh), before, before * 1e-4f + 1e-2f) << "round " << round;
    // The stops, as the keys the mesh shows put them.
    const float zoom = g->Zoom(), offset = g->Offset();
    // The window of gradient times stretched over the mesh. For zoom 2 and offset 0.5, zo is 0.25,
    // start is 0.25 - 0.375 = -0.125 and end is 0.375. A key at 0.125 then lies (0.125 + 0.125) *
    // 2 = 0.5 of the way from lo to hi.
    const float zo = (1 - 1 / zoom) / 2, start = zo - offset * (1 - zo), end = (1 - zo) - offset * (1 - zo);
    std::vector<float> stops;
    for (const auto& k : g->EffectGradient().ColorKeys())
      if (k.Time > start && k.Time < end) stops.push_back(lo + (hi - lo) * (k.Time - start) * zoom);
    const auto& idx = vh.Indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
      // The triangle's reach along the gradient's axis; a stop strictly inside it would mean a
      // missing cut.
      float tlo = 1e9f, thi = -1e9f;
      for (int k = 0; k < 3; ++k) {
        const Vec3 p = vh.Vertex(idx[i + k]).position;
        const float a = type == GradientType::Horizontal ? p.x : p.y;
        tlo = std::min(tlo, a);
        thi = std::max(thi, a);
      }
      for (float s : stops) {
        // A dropped stop (under 2 units after a kept one) may still be crossed.
        bool kept = false;
        // Whether a stop was kept is read from the result: a cut leaves a vertex on it.
        for (const UIVertex& v : vh.Vertices())
          kept |= std::fabs((type == GradientType::Horizontal ? v.position.x : v.position.y) - s) < 1e-3f;
        // Touching a stop is allowed. It takes more than the tolerance on both sides to count as
        // crossing.
        if (kept) EXPECT_FALSE(tlo < s - 1e-3f && thi > s + 1e-3f) << "round " << round << " stop " << s;
      }
    }
  }
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
