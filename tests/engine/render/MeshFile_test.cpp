/*
 * Writes meshes as OBJ text and reads them back, through string streams instead of files. The
 * reader turns faces into triangles, merges equal corners into one vertex and computes normals
 * when the text has none. Bad input must raise an error that says what is wrong and, where the
 * case asks for it, on which line.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "engine/render/MeshFile.h"
#include "engine/render/MeshPrimitives.h"

namespace engine {
namespace {

TEST(MeshFile, WriteThenReadGivesTheSameMesh) {
  auto original = primitives::Capsule(0.3f, 1.5f, 8, 3);
  std::stringstream s;
  meshfile::Write(s, *original);
  auto back = meshfile::Read(s);
  EXPECT_EQ(back->name, "Capsule");
  // The same triangles corner by corner (vertices may come in another order).
  ASSERT_EQ(back->Indices().size(), original->Indices().size());
  // Walks the index lists in step and compares what each corner refers to, since the index values
  // themselves may differ.
  for (size_t i = 0; i < back->Indices().size(); ++i) {
    uint32_t a = back->Indices()[i], b = original->Indices()[i];
    EXPECT_NEAR(glm::distance(back->Positions()[a], original->Positions()[b]), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(back->Normals()[a], original->Normals()[b]), 0, 1e-6f);
    EXPECT_NEAR(glm::distance(back->Uvs()[a], original->Uvs()[b]), 0, 1e-6f);
  }
}

// Negative indices count back from the latest entry: with four positions and two uvs, -4/-2 is
// 1/1, -1/-1 is 4/2 and -2/-1 is 3/2. The triangle thus reuses corners of the quad and adds no
// vertex. The indices are 6 for the fanned quad plus 3.
TEST(MeshFile, ReadsPolygonsRelativeIndicesAndSharesCorners) {
  std::istringstream in(R"(# a unit quad and a triangle on it
o Sign
v 0 0 0
v 1 0 0
v 1 1 0
v 0 1 0
vt 0 0
vt 1 1
f 1/1 4/2 3/2 2/1   # a quad, fanned
usemtl ignored
f -4/-2 -1/-1 -2/-1
)");
  auto m = meshfile::Read(in);
  EXPECT_EQ(m->name, "Sign");
  EXPECT_EQ(m->Indices().size(), 9u);
  // Corners with the same position/uv pair are one vertex.
  EXPECT_EQ(m->VertexCount(), 4u);
  ASSERT_EQ(m->Normals().size(), 4u);  // computed
  // The quad runs 1, 4, 3, 2, so its first edges are (0, 1, 0) and (1, 1, 0), and their cross
  // product points along -z.
  EXPECT_NEAR(m->Normals()[0].z, -1, 1e-5f);
  EXPECT_EQ(m->Uvs().size(), 4u);
}

// The message is a fragment to look for, not the whole text of the error.
struct BadInput {
  const char* text;
  const char* message;
};

class MeshFileErrors : public ::testing::TestWithParam<BadInput> {};

TEST_P(MeshFileErrors, NameTheLineAndTheFault) {
  std::istringstream in(GetParam().text);
  try {
    // The second argument names the source, and the reader puts it with the line number before the
    // fault, as in bad.obj:3 for a face on the third line.
    meshfile::Read(in, "bad.obj");
    FAIL() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
  }
}

// The last case mixes corners with and without a normal in one face, which is refused rather than
// filled in.
INSTANTIATE_TEST_SUITE_P(
    Cases, MeshFileErrors,
    ::testing::Values(BadInput{"v 0 0 0\nv 1 0 0\nf 1 2\n", "bad.obj:3: a face needs at least 3 corners"},
                      BadInput{"v 0 0 0\nf 1 2 3\n", "bad.obj:2: index 2 out of range"},
                      BadInput{"v 0 0\n", "bad.obj:1: 'v' needs 3 numbers"},
                      BadInput{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 x 3\n", "bad index 'x'"},
                      BadInput{"v 0 0 0\nv 1 0 0\nv 0 1 0\nf 0 1 2\n", "bad index '0'"},
                      BadInput{"v 0 0 0\nv 1 0 0\nv 0 1 0\nvn 0 0 1\nf 1//1 2//1 3\n",
                               "some face corners have normals"}));

TEST(MeshFile, MissingFileThrows) {
  EXPECT_THROW(meshfile::Load("/nonexistent/mesh.obj"), std::runtime_error);
}

}  // namespace
}  // namespace engine
