/*
 * Checks which items and cameras get drawn, in what order, and which pixels a camera can touch,
 * all without a graphics context. Build filters a scene's items for one camera and splits them
 * into an opaque and a transparent list. The lists hold pointers into the scene's own vector, so
 * the scene must outlive them and must not gain items while they are in use. The tests compare
 * those pointers with the addresses of the items they put in.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawOrder.h"
#include "engine/render/LineBatch.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

class DrawOrderTest : public ::testing::Test {
 protected:
  // The item holds raw pointers; the fixture's shared pointers keep the mesh and materials alive
  // for the whole test.
  DrawItem At(float z, const Material* m, int layer = 0) {
    return {box.get(), m, glm::translate(glm::mat4(1), glm::vec3(0, 0, z)), layer};
  }
  std::shared_ptr<Mesh> box = primitives::Box();
  // a and b are made alike and differ only in identity, which is what the grouping goes by.
  std::shared_ptr<Material> a = Material::Create("Standard"), b = Material::Create("Standard"),
                            glass = Material::Create("Standard/Transparent");
  CameraView cam;  // at the origin looking along +z
};

TEST_F(DrawOrderTest, TransparentItemsGoFarToNearAfterTheOpaqueOnes) {
  RenderScene s;
  // The distances 5, 20, 12 are in neither order, so the expected 20, 12, 5 cannot be the input
  // order left as it was.
  s.items = {At(5, glass.get()), At(20, glass.get()), At(10, a.get()), At(12, glass.get())};
  auto lists = draw_order::Build(s, cam, 16.0f / 9);
  ASSERT_EQ(lists.opaque.size(), 1u);
  ASSERT_EQ(lists.transparent.size(), 3u);
  EXPECT_EQ(lists.transparent[0], &s.items[1]);
  EXPECT_EQ(lists.transparent[1], &s.items[3]);
  EXPECT_EQ(lists.transparent[2], &s.items[0]);
}

TEST_F(DrawOrderTest, OpaqueItemsGroupByMaterialThenNearToFar) {
  RenderScene s;
  s.items = {At(30, a.get()), At(5, b.get()), At(10, a.get()), At(8, b.get())};
  auto lists = draw_order::Build(s, cam, 1);
  ASSERT_EQ(lists.opaque.size(), 4u);
  // Which material comes first is left open. Only neighbours that share one are compared, and
  // model[3].z is their distance because the camera sits at the origin.
  for (size_t i = 0; i + 1 < 4; ++i) {
    const DrawItem* x = lists.opaque[i];
    const DrawItem* y = lists.opaque[i + 1];
    if (x->material == y->material) {
      EXPECT_LT(x->model[3].z, y->model[3].z);
    }
  }
  // With two items per material, a matching first pair means the other two match as well, so this
  // one check proves the grouping.
  EXPECT_TRUE(lists.opaque[0]->material == lists.opaque[1]->material);
}

TEST_F(DrawOrderTest, CullingMaskAndViewDropItems) {
  RenderScene s;
  s.items = {At(10, a.get(), 0), At(10, a.get(), 4), At(-10, a.get(), 0), At(2000, a.get(), 0),
             At(10, a.get(), 40), {nullptr, a.get()}};
  // Clears the bit of layer 4 only. Layer 40 has no bit in a 32-bit mask, and shifting by that
  // much is undefined in C++, so it needs a range check of its own.
  cam.cullingMask = ~(1u << 4);
  auto lists = draw_order::Build(s, cam, 1);
  ASSERT_EQ(lists.opaque.size(), 1u);  // behind, beyond the far plane, off-mask, bad layer, no mesh: dropped
  EXPECT_EQ(lists.opaque[0], &s.items[0]);
}

// Items alike in queue, material and distance, and cameras of equal depth, keep the
// order they were given in, also when the lists are built again into the same storage.
TEST_F(DrawOrderTest, TiesKeepTheGivenOrder) {
  RenderScene s;
  for (int i = 0; i < 40; ++i) s.items.push_back(At(5, i % 2 ? a.get() : glass.get()));
  draw_order::CameraLists lists;
  // The second pass fills the same lists again; entries left over from the first would show in the
  // sizes.
  for (int pass = 0; pass < 2; ++pass) {
    draw_order::Build(s, cam, 1, lists);
    ASSERT_EQ(lists.opaque.size(), 20u);
    ASSERT_EQ(lists.transparent.size(), 20u);
    // All the pointers go into one vector, so rising addresses mean the given order was kept.
    EXPECT_TRUE(std::is_sorted(lists.opaque.begin(), lists.opaque.end()));
    EXPECT_TRUE(std::is_sorted(lists.transparent.begin(), lists.transparent.end()));
  }
  CameraView c[6];
  std::vector<const CameraView*> cams;
  for (int i = 5; i >= 0; --i) {
    // Odd cameras get depth 1 and even ones 0. Pushed as 5 down to 0, they must come out as 4, 2,
    // 0 and then 5, 3, 1.
    c[i].depth = static_cast<float>(i % 2);
    cams.push_back(&c[i]);
  }
  draw_order::SortCamerasInPlace(cams);
  EXPECT_EQ(cams, (std::vector<const CameraView*>{&c[4], &c[2], &c[0], &c[5], &c[3], &c[1]}));
}

TEST(DrawOrder, RenderTextureCamerasDrawFirstThenByDepth) {
  RenderTexture rt(8, 8);
  CameraView main, overlay, mirror, early;
  main.depth = 0;
  overlay.depth = 5;
  mirror.depth = 10;
  mirror.target = &rt;
  early.depth = -1;
  // The mirror has the highest depth and still goes first because it draws into a texture. The
  // null entry is dropped, leaving four.
  auto order = draw_order::SortCameras({&overlay, &main, nullptr, &mirror, &early});
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], &mirror);
  EXPECT_EQ(order[1], &early);
  EXPECT_EQ(order[2], &main);
  EXPECT_EQ(order[3], &overlay);
}

TEST_F(DrawOrderTest, TheCoveredRectKeepsToTheViewportAndGivesItWholeWhereBoundsCannotTell) {
  const glm::ivec2 target(320, 180);
  struct Case {
    const char* name;
    std::vector<float> boxesAt;  // unit boxes on the view axis, by distance
    bool lines = false;
    UiSpace ui = UiSpace::Overlay;  // an overlay canvas is not the camera's to draw
    glm::vec4 viewport{0, 0, 1, 1};
    enum { Nothing, Part, Viewport } expected;
  };
  const Case cases[] = {
      {"nothing in view", {-10, 3000}, false, UiSpace::Overlay, {0, 0, 1, 1}, Case::Nothing},
      {"a box ahead", {10}, false, UiSpace::Overlay, {0, 0, 1, 1}, Case::Part},
      {"a box ahead in the right half", {10}, false, UiSpace::Overlay, {0.5f, 0, 0.5f, 1}, Case::Part},
      {"a box around the eye", {0.2f}, false, UiSpace::Overlay, {0, 0, 1, 1}, Case::Viewport},
      {"lines", {10}, true, UiSpace::Overlay, {0.5f, 0, 0.5f, 1}, Case::Viewport},
      {"a world canvas", {}, false, UiSpace::World, {0, 0, 1, 1}, Case::Viewport},
  };
  LineBatch batch;
  batch.Add({0, 0, 5}, {1, 0, 5}, colors::kWhite);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    RenderScene s;
    // A box at 0.2 reaches from -0.3 to 0.7 and so surrounds the eye. Corners behind the eye have
    // no useful screen position, so the whole viewport is expected.
    for (float z : c.boxesAt) s.items.push_back(At(z, a.get()));
    s.ui.emplace_back().space = c.ui;
    // A fresh copy for each case, so lines and viewports do not carry over to the next.
    CameraView view = cam;
    view.viewport = c.viewport;
    if (c.lines) view.lines.push_back({&batch, nullptr, glm::mat4(1)});
    // The cases' viewports all reach the right and top edges, so only x0 varies: 0.5 * 320 gives
    // 160.
    const PixelRect viewport{static_cast<int>(c.viewport.x * target.x), 0, target.x, target.y};
    const PixelRect r = draw_order::CoveredRect(s, view, target);
    if (c.expected == Case::Nothing) {
      EXPECT_TRUE(r.Empty());
    }
    if (c.expected == Case::Viewport) {
      EXPECT_EQ(r, viewport);
    }
    if (c.expected == Case::Part) {
      // A unit box 10 m ahead: a small rectangle about the middle of the viewport.
      EXPECT_EQ(r.Within(viewport), r);
      EXPECT_LT(r.Width(), viewport.Width() / 4);
      EXPECT_LT(r.Height(), viewport.Height() / 3);
      // For the right half the middle is (160 + 320) / 2 = 240; the 2 pixels allow for rounding
      // outwards.
      EXPECT_NEAR((r.x0 + r.x1) / 2, (viewport.x0 + viewport.x1) / 2, 2);
      EXPECT_NEAR((r.y0 + r.y1) / 2, target.y / 2, 2);
    }
  }
}

}  // namespace
}  // namespace engine
