/*
 * Checks how DebugDraw turns shapes into line segments in GizmoManager's queue and how that queue
 * is emptied again. A draw call appends lines that carry their colour and the value
 * DebugDraw::Matrix had at that moment. The lines leave through DrawQueued, through a camera's
 * render, or at a frame's end when no active manager exists. The queue, the Show flag and the
 * matrix are static state shared by the tests, so the fixture resets them on both sides of each
 * test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "game/core/DebugDraw.h"
#include "game/core/GizmoManager.h"
#include "tests/support/EngineFixture.h"

namespace {

using Varnholt::Utils::DebugDraw;
using Varnholt::Utils::GizmoManager;
using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

class DebugDrawTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    GizmoManager::ClearLines();
    GizmoManager::Show = true;
    DebugDraw::Matrix = Mat4(1.0f);
  }
  void TearDown() override {
    GizmoManager::ClearLines();
    GizmoManager::Show = true;
    // Mat4(0.0f) is the all-zero matrix, not the identity, so SetUp has to put the identity back
    // before each test.
    DebugDraw::Matrix = Mat4(0.0f);
    EngineFixture::TearDown();
  }
  static size_t Count() { return GizmoManager::Lines().size(); }
  // Compares each component with a tolerance, since computed coordinates may differ from the
  // literals in the last bits.
  static void ExpectNear(const Vec3& a, const Vec3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-6f);
    EXPECT_NEAR(a.y, b.y, 1e-6f);
    EXPECT_NEAR(a.z, b.z, 1e-6f);
  }
};

TEST_F(DebugDrawTest, SegmentCountsPerShape) {
  struct Case {
    const char* what;
    int segments;  // for the sphere; -1 draws a box, -2 a line
    size_t queued;
  };
  // A sphere queues one line in each of three planes per segment, so 18 segments give 18 * 3 = 54
  // lines and 1 gives 3. Zero or negative segment counts queue nothing. A box has 12 edges.
  const Case cases[] = {
      {"sphere of 18 segments", 18, 54}, {"sphere of 1 segment", 1, 3}, {"sphere of 0 segments", 0, 0},
      {"sphere of -5 segments", -5, 0},  {"box", -1, 12},               {"line", -2, 1},
  };
  for (const auto& c : cases) {
    // The cases share one static queue; without this the count would include the lines of the
    // cases before.
    GizmoManager::ClearLines();
    if (c.segments == -1) DebugDraw::DrawWireBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
    else if (c.segments == -2) DebugDraw::DrawLine(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
    else DebugDraw::DrawWireSphere(Vec3(0.0f), 1.0f, Vec4(1.0f), c.segments);
    EXPECT_EQ(Count(), c.queued) << c.what;
  }
}

TEST_F(DebugDrawTest, ShowOffQueuesNothing) {
  // Show is looked at when a line is queued: the count is already 0 with no frame run in between,
  // so lines drawn while it is off are dropped and do not appear once it is on again.
  GizmoManager::Show = false;
  DebugDraw::DrawLine(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  DebugDraw::DrawWireSphere(Vec3(0.0f), 1.0f, Vec4(1.0f), 18);
  DebugDraw::DrawWireBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  EXPECT_EQ(Count(), 0u);
}

TEST_F(DebugDrawTest, SphereStartsWithOneSegmentPerPlane) {
  // The size argument is a diameter: 0.2 puts the points 0.1 from the centre. Four segments are
  // steps of 90 degrees, so each line runs from one axis to the next, and 4 * 3 planes give 12
  // lines.
  DebugDraw::DrawWireSphere(Vec3(0.0f), 0.2f, Vec4(1.0f), 4);
  const auto& l = GizmoManager::Lines();
  ASSERT_EQ(l.size(), 12u);
  ExpectNear(l[0].Start, {0.1f, 0.0f, 0.0f});
  ExpectNear(l[0].End, {0.0f, 0.1f, 0.0f});
  ExpectNear(l[1].Start, {0.0f, 0.0f, 0.1f});
  ExpectNear(l[1].End, {0.0f, 0.1f, 0.0f});
  ExpectNear(l[2].Start, {0.0f, 0.0f, 0.1f});
  ExpectNear(l[2].End, {0.1f, 0.0f, 0.0f});
}

TEST_F(DebugDrawTest, BoxEdgesInOrder) {
  DebugDraw::DrawWireBox({0.0f, 0.5f, 0.0f}, Vec3(1.0f), Vec4(1.0f));
  const auto& l = GizmoManager::Lines();
  ASSERT_EQ(l.size(), 12u);
  // The box is given by its centre and full size: x and z run from -0.5 to 0.5, while the centre
  // at y = 0.5 makes y run from 0 to 1.
  const float a = -0.5f, b = 0.5f;
  // The first four edges are the loop at z = a, the next four the loop at z = b, and the last four
  // join the two loops corner by corner.
  const Vec3 expected[12][2] = {
      {{a, 0, a}, {b, 0, a}}, {{b, 0, a}, {b, 1, a}}, {{b, 1, a}, {a, 1, a}}, {{a, 1, a}, {a, 0, a}},
      {{a, 0, b}, {b, 0, b}}, {{b, 0, b}, {b, 1, b}}, {{b, 1, b}, {a, 1, b}}, {{a, 1, b}, {a, 0, b}},
      {{a, 0, a}, {a, 0, b}}, {{b, 0, a}, {b, 0, b}}, {{b, 1, a}, {b, 1, b}}, {{a, 1, a}, {a, 1, b}},
  };
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    ExpectNear(l[i].Start, expected[i][0]);
    ExpectNear(l[i].End, expected[i][1]);
  }
}

TEST_F(DebugDrawTest, EachLineKeepsTheMatrixOfItsQueueing) {
  // The zero matrix is stored as it is, not replaced by an identity, and setting a new matrix
  // afterwards leaves the line already queued unchanged.
  DebugDraw::Matrix = Mat4(0.0f);
  DebugDraw::DrawLine(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  Mat4 moved = glm::translate(Mat4(1.0f), Vec3(1.0f, 2.0f, 3.0f));
  DebugDraw::Matrix = moved;
  DebugDraw::DrawLine(Vec3(0.0f), Vec3(1.0f), Vec4(0.5f));
  const auto& l = GizmoManager::Lines();
  ASSERT_EQ(l.size(), 2u);
  EXPECT_EQ(l[0].Matrix, Mat4(0.0f));
  EXPECT_EQ(l[1].Matrix, moved);
  EXPECT_EQ(l[1].Color, Vec4(0.5f));
}

TEST_F(DebugDrawTest, ManagerDrawsInOrderAndEmptiesTheQueue) {
  auto* go = engine::GameObject::Create("Camera");
  auto* gizmos = go->AddComponent<GizmoManager>();
  DebugDraw::DrawWireBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  std::vector<Vec3> starts;
  // Called directly, without running a frame. The callback gets the untransformed points next to
  // their matrix, so applying the matrix is left to whoever draws.
  gizmos->DrawQueued([&](const Mat4& m, const Vec3& s, const Vec3&, const Vec4&) {
    EXPECT_EQ(m, Mat4(1.0f));
    starts.push_back(s);
  });
  ASSERT_EQ(starts.size(), 12u);
  ExpectNear(starts[0], {-0.5f, -0.5f, -0.5f});
  EXPECT_EQ(Count(), 0u);
}

// On a camera, each render takes the frame's lines: one batch per drawing
// matrix, with the material that draws them through all geometry.
TEST_F(DebugDrawTest, CameraDrawsTheQueuedLinesEachFrame) {
  engine::Graphics::Reset();
  engine::RenderSystem::Install();
  auto* go = engine::GameObject::Create("Camera");
  go->AddComponent<engine::Camera>();
  auto* gizmos = go->AddComponent<GizmoManager>();
  DebugDraw::DrawWireBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  // Changing the matrix between the two shapes is what splits the frame into two batches: the box
  // under the identity and the sphere under the scale.
  DebugDraw::Matrix = glm::scale(Mat4(1.0f), Vec3(2.0f));
  DebugDraw::DrawWireSphere(Vec3(0.0f), 1.0f, Vec4(1.0f), 4);
  // What the camera hands the renderer, seen after the manager's own handler.
  std::vector<engine::LineDraw> sent;
  // A lambda has no object and method to be found by, so a tagged key is kept to remove it with.
  const auto key = engine::HandlerKey::Tagged(this, &sent);
  // Added after the GizmoManager component, so the manager's own handler has already given its
  // lines to the camera when this one collects them.
  engine::Camera::OnPreRender().Add(key, [&](engine::Camera& c) { c.CollectLines(sent); });
  Frames(1);
  // The handler holds a reference to the local vector and must not stay in the static event beyond
  // this test.
  engine::Camera::OnPreRender().Remove(key);
  EXPECT_EQ(Count(), 0u);
  // 12 box edges and 4 * 3 sphere lines make 24.
  EXPECT_EQ(engine::Graphics::Renderer().Stats().lineSegments, 24);
  ASSERT_EQ(sent.size(), 2u);
  EXPECT_EQ(sent[1].matrix, glm::scale(Mat4(1.0f), Vec3(2.0f))) << "each batch under its own matrix";
  Frames(1);
  EXPECT_EQ(engine::Graphics::Renderer().Stats().lineSegments, 0) << "drawn once, then gone";

  const auto& mat = gizmos->LineMaterial();
  ASSERT_NE(mat, nullptr);
  const auto state = mat->EffectiveState();
  // With these factors the result is source * (1 - destination), so a white line inverts what is
  // behind it: over 0.2 it shows 0.8. It stays visible on both dark and bright ground.
  EXPECT_EQ(state.srcBlend, engine::BlendFactor::OneMinusDstColor);
  EXPECT_EQ(state.dstBlend, engine::BlendFactor::Zero);
  // The depth test passes everywhere, so geometry in front does not hide the lines, and with depth
  // writes off the lines hide nothing drawn later.
  EXPECT_EQ(state.zTest, engine::CompareFunction::Always);
  EXPECT_FALSE(state.zWrite);
  EXPECT_EQ(state.cull, engine::CullMode::Off);
  engine::Graphics::Reset();
}

// Without any GizmoManager nothing draws the queue: lines queued every frame
// must not pile up.
TEST_F(DebugDrawTest, LinesWithoutACameraAreClearedEachFrame) {
  for (int frame = 0; frame < 5; ++frame) {
    DebugDraw::DrawWireSphere(Vec3(0.0f), 1.0f, Vec4(1.0f), 18);
    // Stays 54 in each round; if the frame before had left its lines, the second round would count
    // 108.
    EXPECT_EQ(Count(), 54u);
    Frames(1);
  }
  EXPECT_EQ(Count(), 0u);
}

// With a manager whose camera has not rendered yet, a frame's lines wait for
// the next render; the queue still holds no more than two frames.
TEST_F(DebugDrawTest, LinesWaitOneFrameForAManagersRender) {
  auto* go = engine::GameObject::Create("Camera");
  // There is no Camera component on this object, so the manager exists but no render takes its
  // lines.
  auto* gizmos = go->AddComponent<GizmoManager>();
  DebugDraw::DrawWireBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  Frames(1);
  EXPECT_EQ(Count(), 12u);
  for (int frame = 0; frame < 4; ++frame) {
    DebugDraw::DrawWireBox(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
    Frames(1);
  }
  // Five boxes have been queued by now, 60 lines in all; the limit of two frames' worth is 2 * 12
  // = 24.
  EXPECT_LE(Count(), 24u);
  int drawn = 0;
  gizmos->DrawQueued([&](const Mat4&, const Vec3&, const Vec3&, const Vec4&) { ++drawn; });
  // Just one box is left to draw; the lines of older frames were dropped, not saved up for a late
  // render.
  EXPECT_EQ(drawn, 12);

  // An inactive manager counts as none, so the next line is cleared in its own frame and does not
  // wait.
  go->SetActive(false);
  DebugDraw::DrawLine(Vec3(0.0f), Vec3(1.0f), Vec4(1.0f));
  Frames(1);
  EXPECT_EQ(Count(), 0u);
}

}  // namespace
