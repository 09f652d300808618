#include <gtest/gtest.h>

#include "engine/render/LineBatch.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/Texture.h"

namespace engine {
namespace {

TEST(NullRenderer, CountsWhatCamerasWouldDrawAndKeepsAScreen) {
  NullRenderer r({64, 32});
  EXPECT_TRUE(r.Headless());
  auto box = primitives::Box();
  auto mat = Material::Create("Standard");
  RenderScene scene;
  scene.items = {{box.get(), mat.get(), glm::translate(glm::mat4(1), glm::vec3(0, 0, 5))}};
  RenderTexture rt(16, 16);
  CameraView main, toTexture;
  main.clear = ClearMode::SolidColor;
  main.background = {1, 0, 0, 1};
  toTexture.clear = ClearMode::SolidColor;
  toTexture.background = {0, 0, 1, 1};
  toTexture.target = &rt;
  LineBatch lines;
  lines.Add({0, 0, 0}, {1, 1, 1}, colors::kGreen);
  lines.Add({0, 0, 0}, {1, 0, 1}, colors::kGreen);
  main.lines.push_back({&lines, nullptr});
  r.Render(scene, {&main, &toTexture});
  EXPECT_EQ(r.Stats().frames, 1u);
  EXPECT_EQ(r.Stats().cameras, 2);
  EXPECT_EQ(r.Stats().drawCalls, 2);
  EXPECT_EQ(r.Stats().lineSegments, 2);
  Image screen = r.ReadScreen();
  ASSERT_EQ(screen.Width(), 64);
  ASSERT_EQ(screen.Height(), 32);
  EXPECT_EQ(screen.At(10, 10), (Image::Pixel{255, 0, 0, 255}));
  Image tex = r.ReadTexture(rt);
  EXPECT_EQ(tex.Width(), 16);
  EXPECT_EQ(tex.At(0, 0), (Image::Pixel{0, 0, 255, 255}));
  EXPECT_NO_THROW(r.Present());
}

TEST(NullRenderer, ViewportRectClearsOnlyItsPart) {
  NullRenderer r({100, 50});
  CameraView left;
  left.clear = ClearMode::SolidColor;
  left.background = {0, 1, 0, 1};
  left.viewport = {0, 0, 0.5f, 1};
  r.Render({}, {&left});
  Image s = r.ReadScreen();
  EXPECT_EQ(s.At(10, 25).g, 255);
  EXPECT_EQ(s.At(90, 25).g, 0);
}

}  // namespace
}  // namespace engine
