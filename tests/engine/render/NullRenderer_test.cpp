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

CameraView ClearCamera(Color c, glm::vec4 viewport = {0, 0, 1, 1}) {
  CameraView cam;
  cam.clear = ClearMode::SolidColor;
  cam.background = c;
  cam.viewport = viewport;
  return cam;
}

// The screen is painted only when read, so what a read returns must be what
// painting every frame would have left: later clears over earlier ones, the
// parts no later clear covers kept from older frames.
TEST(NullRenderer, ScreenReadAfterManyFramesShowsWhatEachFrameLeft) {
  NullRenderer r({100, 50});
  CameraView full = ClearCamera({1, 0, 0, 1});
  CameraView left = ClearCamera({0, 1, 0, 1}, {0, 0, 0.5f, 1});
  CameraView top = ClearCamera({0, 0, 1, 1}, {0, 0.5f, 1, 0.5f});
  r.Render({}, {&full});
  r.Render({}, {&left});
  EXPECT_EQ(r.ReadScreen().At(90, 25), (Image::Pixel{255, 0, 0, 255}));
  // Overlapping viewports that never cover each other, frame after frame.
  for (int i = 0; i < 200; ++i) r.Render({}, {i % 2 ? &left : &top});
  Image s = r.ReadScreen();
  EXPECT_EQ(s.At(10, 10), (Image::Pixel{0, 255, 0, 255}));  // left, drawn last, over top
  EXPECT_EQ(s.At(90, 10), (Image::Pixel{0, 0, 255, 255}));  // top only
  EXPECT_EQ(s.At(10, 40), (Image::Pixel{0, 255, 0, 255}));  // left only
  EXPECT_EQ(s.At(90, 40), (Image::Pixel{255, 0, 0, 255}));  // the first frame's
  // A read between frames changes nothing that follows.
  r.Render({}, {&full, &left});
  r.ReadScreen();
  r.Render({}, {&top});
  s = r.ReadScreen();
  EXPECT_EQ(s.At(10, 10), (Image::Pixel{0, 0, 255, 255}));
  EXPECT_EQ(s.At(10, 40), (Image::Pixel{0, 255, 0, 255}));
  EXPECT_EQ(s.At(90, 40), (Image::Pixel{255, 0, 0, 255}));
}

TEST(NullRenderer, ScreenOfANewSizeStartsBlack) {
  NullRenderer r({100, 50});
  CameraView full = ClearCamera({1, 1, 1, 1});
  CameraView corner = ClearCamera({0, 1, 0, 1}, {0, 0, 0.1f, 0.1f});
  r.Render({}, {&full});
  r.SetNativeSize({40, 20});
  r.Render({}, {&corner});
  Image s = r.ReadScreen();
  ASSERT_EQ(s.Width(), 40);
  EXPECT_EQ(s.At(1, 19), (Image::Pixel{0, 255, 0, 255}));
  EXPECT_EQ(s.At(20, 10), (Image::Pixel{0, 0, 0, 255}));
  // Resized after the last frame: the read is black at the new size.
  r.SetNativeSize({100, 50});
  s = r.ReadScreen();
  ASSERT_EQ(s.Width(), 100);
  EXPECT_EQ(s.At(1, 49), (Image::Pixel{0, 0, 0, 255}));
}

TEST(NullRenderer, RenderTextureReadShowsItsLastClear) {
  NullRenderer r({64, 32});
  RenderTexture rt(8, 8);
  CameraView cam = ClearCamera({0, 0, 0, 1});
  cam.target = &rt;
  for (int i = 0; i < 10; ++i) {
    cam.background = {i / 10.0f, 0, 0, 1};
    r.Render({}, {&cam});
  }
  EXPECT_EQ(r.ReadTexture(rt).At(7, 7), Image::ToPixel({0.9f, 0, 0, 1}));
  EXPECT_EQ(r.ReadScreen().At(0, 0), (Image::Pixel{0, 0, 0, 255}));  // no screen camera
}

}  // namespace
}  // namespace engine
