#include <gtest/gtest.h>

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/DrawOrder.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

class DrawOrderTest : public ::testing::Test {
 protected:
  DrawItem At(float z, const Material* m, int layer = 0) {
    return {box.get(), m, glm::translate(glm::mat4(1), glm::vec3(0, 0, z)), layer};
  }
  std::shared_ptr<Mesh> box = primitives::Box();
  std::shared_ptr<Material> a = Material::Create("Standard"), b = Material::Create("Standard"),
                            glass = Material::Create("Standard/Transparent");
  CameraView cam;  // at the origin looking along +z
};

TEST_F(DrawOrderTest, TransparentItemsGoFarToNearAfterTheOpaqueOnes) {
  RenderScene s;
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
  for (size_t i = 0; i + 1 < 4; ++i) {
    const DrawItem* x = lists.opaque[i];
    const DrawItem* y = lists.opaque[i + 1];
    if (x->material == y->material) {
      EXPECT_LT(x->model[3].z, y->model[3].z);
    }
  }
  EXPECT_TRUE(lists.opaque[0]->material == lists.opaque[1]->material);
}

TEST_F(DrawOrderTest, CullingMaskAndViewDropItems) {
  RenderScene s;
  s.items = {At(10, a.get(), 0), At(10, a.get(), 4), At(-10, a.get(), 0), At(2000, a.get(), 0),
             At(10, a.get(), 40), {nullptr, a.get()}};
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
  for (int pass = 0; pass < 2; ++pass) {
    draw_order::Build(s, cam, 1, lists);
    ASSERT_EQ(lists.opaque.size(), 20u);
    ASSERT_EQ(lists.transparent.size(), 20u);
    EXPECT_TRUE(std::is_sorted(lists.opaque.begin(), lists.opaque.end()));
    EXPECT_TRUE(std::is_sorted(lists.transparent.begin(), lists.transparent.end()));
  }
  CameraView c[6];
  std::vector<const CameraView*> cams;
  for (int i = 5; i >= 0; --i) {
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
  auto order = draw_order::SortCameras({&overlay, &main, nullptr, &mirror, &early});
  ASSERT_EQ(order.size(), 4u);
  EXPECT_EQ(order[0], &mirror);
  EXPECT_EQ(order[1], &early);
  EXPECT_EQ(order[2], &main);
  EXPECT_EQ(order[3], &overlay);
}

}  // namespace
}  // namespace engine
