/*
 * Checks the generated shapes, the winding rule they share with the camera's view, and the
 * bookkeeping of meshes as renderer resources. One table of shapes feeds two parameterised suites:
 * all of it goes through the checks of size, normals and facing, and the closed shapes also
 * through an edge count. The remaining tests stand alone and cover the builtin shapes, index and
 * uv validation, version growth and the queue of released resources.
 */
#include <gtest/gtest.h>

#include <map>
#include <tuple>

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/render/CameraView.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

// A shape with its expected outcome. The maker is a plain function pointer, so the lambdas in the
// table must not capture anything.
struct ShapeCase {
  const char* name;
  std::shared_ptr<Mesh> (*make)();
  glm::vec3 size;  // expected bounds
  bool closed;
};

// Closed shapes must stay first: the edge suite takes the first four rows by position and does not
// look at the flag.
const ShapeCase kShapes[] = {
    {"Box", [] { return primitives::Box({1, 2, 3}); }, {1, 2, 3}, true},
    {"Sphere", [] { return primitives::Sphere(0.5f); }, {1, 1, 1}, true},
    {"Capsule", [] { return primitives::Capsule(0.5f, 2); }, {1, 2, 1}, true},
    {"Cylinder", [] { return primitives::Cylinder(0.5f, 2); }, {1, 2, 1}, true},
    {"Plane", [] { return primitives::Plane(10, 4); }, {10, 0, 10}, false},
    {"Quad", [] { return primitives::Quad(1); }, {1, 1, 0}, false},
};

class PrimitiveTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PrimitiveTest, SizeNormalsAndWinding) {
  const ShapeCase& c = GetParam();
  auto m = c.make();
  ASSERT_NO_THROW(m->Validate());
  ASSERT_EQ(m->Normals().size(), m->VertexCount());
  ASSERT_EQ(m->Uvs().size(), m->VertexCount());
  ASSERT_GT(m->Indices().size(), 0u);
  const Bounds& b = m->GetBounds();
  for (int i = 0; i < 3; ++i) {
    // Extents are half sizes, so the 1 x 2 x 3 box has extents 0.5, 1 and 1.5.
    EXPECT_NEAR(b.extents[i] * 2, c.size[i], 1e-4f) << "axis " << i;
    EXPECT_NEAR(b.center[i], 0, 1e-4f) << "axis " << i;
  }
  for (const auto& n : m->Normals()) EXPECT_NEAR(glm::length(n), 1, 1e-4f);
  for (const auto& uv : m->Uvs()) {
    EXPECT_GE(uv.x, -1e-5f);
    EXPECT_LE(uv.x, 1 + 1e-5f);
  }
  // Every face points out of the (convex, centred) shape, or along +y / -z for the flat ones.
  const auto& p = m->Positions();
  const auto& idx = m->Indices();
  for (size_t i = 0; i < idx.size(); i += 3) {
    glm::vec3 a = p[idx[i]], bb = p[idx[i + 1]], cc = p[idx[i + 2]];
    // The cross product follows the winding of the corners. A triangle without area gives zero,
    // which the strict comparison below rejects too.
    glm::vec3 f = glm::cross(bb - a, cc - a);
    // For a convex shape around the origin the triangle's centroid itself points outward. The flat
    // shapes pass through the origin, where that gives no direction, so a fixed one is used: the
    // plane has no height and faces +y, the quad faces -z.
    glm::vec3 out = c.closed ? (a + bb + cc) / 3.0f : (c.size.y == 0 ? glm::vec3(0, 1, 0) : glm::vec3(0, 0, -1));
    ASSERT_GT(glm::dot(f, out), 0) << "triangle " << i / 3;
  }
}

// Closed shapes (the first four) are watertight with consistent winding: each
// edge, taken by position, is used once in each direction.
class ClosedPrimitiveTest : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ClosedPrimitiveTest, EveryEdgeIsSharedInBothDirections) {
  auto m = GetParam().make();
  // Rounds positions to steps of 0.0001, so that vertices doubled for their normals or uvs along a
  // seam count as one point.
  auto key = [](const glm::vec3& v) {
    return std::make_tuple(std::lround(v.x * 1e4), std::lround(v.y * 1e4), std::lround(v.z * 1e4));
  };
  // The calls inside decltype are not evaluated; they only supply the tuple type. The map counts
  // directed edges, so a to b and b to a are separate entries.
  std::map<std::pair<decltype(key({})), decltype(key({}))>, int> edges;
  const auto& p = m->Positions();
  const auto& idx = m->Indices();
  // The modulo closes the triangle: its edges run 0 to 1, 1 to 2 and 2 to 0.
  for (size_t i = 0; i < idx.size(); i += 3)
    for (int k = 0; k < 3; ++k) ++edges[{key(p[idx[i + k]]), key(p[idx[i + (k + 1) % 3]])}];
  // A count above 1 means two faces run along an edge the same way, so one of them is wound
  // wrongly or doubled. A missing reverse edge means a hole.
  for (const auto& [e, n] : edges) {
    EXPECT_EQ(n, 1);
    auto rev = edges.find({e.second, e.first});
    ASSERT_NE(rev, edges.end());
    EXPECT_EQ(rev->second, 1);
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, PrimitiveTest, ::testing::ValuesIn(kShapes),
                         [](const auto& info) { return std::string(info.param.name); });
// The end of the range is exclusive, so this takes rows 0 to 3.
INSTANTIATE_TEST_SUITE_P(Shapes, ClosedPrimitiveTest, ::testing::ValuesIn(kShapes, kShapes + 4),
                         [](const auto& info) { return std::string(info.param.name); });

// A front face appears clockwise on screen: the renderer culls on that rule.
TEST(MeshWinding, FrontFacesAreClockwiseOnScreen) {
  auto quad = primitives::Quad(1);  // faces -z, toward a camera looking along +z
  CameraView cam;
  cam.position = {0, 0, -3};
  const glm::ivec2 screen(200, 100);
  const auto& p = quad->Positions();
  const auto& idx = quad->Indices();
  for (size_t i = 0; i < idx.size(); i += 3) {
    glm::vec3 a = cam.WorldToScreenPoint(p[idx[i]], screen);
    glm::vec3 b = cam.WorldToScreenPoint(p[idx[i + 1]], screen);
    glm::vec3 c = cam.WorldToScreenPoint(p[idx[i + 2]], screen);
    // Twice the signed area of the triangle on screen. For (0, 0), (0, 10), (10, 0), which goes up
    // and then right, it is 0 * 0 - 10 * 10 = -100.
    float signedArea = (b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y);
    EXPECT_LT(signedArea, 0);  // screen y up: negative is clockwise
  }
  // Its uv (0, 0) corner is the lower left one as that camera sees it.
  for (size_t v = 0; v < p.size(); ++v)
    if (quad->Uvs()[v] == glm::vec2(0, 0)) {
      // The quad is centred in the view and so lies around (100, 50) on the 200 x 100 screen; the
      // lower left corner is below both values.
      glm::vec3 s = cam.WorldToScreenPoint(p[v], screen);
      EXPECT_LT(s.x, 100);
      EXPECT_LT(s.y, 50);
    }
}

TEST(MeshPrimitives, BuiltinsAreSharedByName) {
  // Compares pointers: asking twice must give the same mesh, not an equal copy.
  EXPECT_EQ(primitives::Builtin("Cube"), primitives::Builtin("Cube"));
  for (const char* n : {"Cube", "Sphere", "Capsule", "Cylinder", "Plane", "Quad"}) EXPECT_NE(primitives::Builtin(n), nullptr) << n;
  EXPECT_EQ(primitives::Builtin("Teapot"), nullptr);
}

TEST(Mesh, RejectsIndicesPastTheVerticesAndGrowsItsVersion) {
  Mesh m;
  m.SetPositions({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  uint64_t v = m.Version();
  // Three vertices allow indices 0 to 2, so 3 is refused. The next call fails for another reason:
  // two indices do not make a triangle.
  EXPECT_THROW(m.SetIndices({0, 1, 3}), std::invalid_argument);
  EXPECT_THROW(m.SetIndices({0, 1}), std::invalid_argument);
  m.SetIndices({0, 2, 1});
  EXPECT_GT(m.Version(), v);
  m.RecalculateNormals();
  EXPECT_NEAR(m.Normals()[0].z, -1, 1e-6f);  // (0,1,0)x(1,0,0) = -z
  // One uv for three vertices is accepted here, and the mismatch is reported only by Validate.
  m.SetUvs({{0, 0}});
  EXPECT_THROW(m.Validate(), std::invalid_argument);
}

TEST(GpuResource, DeadResourcesAreQueuedForTheRenderer) {
  // Empties the queue first, so that ids released by earlier tests do not mix with this one's.
  GpuResource::TakeReleased();
  uint64_t id;
  {
    // The inner block ends the mesh's life, which queues its id. The id is saved beforehand
    // because the mesh can no longer be asked.
    Mesh m;
    id = m.ResourceId();
  }
  auto released = GpuResource::TakeReleased();
  EXPECT_NE(std::find(released.begin(), released.end(), id), released.end());
}

}  // namespace
}  // namespace engine
