// A capture at a multiple in a real window: the same picture as the screen, supersampled,
// with its rows in the screen capture's order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Transform.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

// Sets up a turned cube in front of one camera and a plain red corner from a second one. The
// corner shows whether the rows of a capture are upside down.
class CaptureAtScaleWindowTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(320, 180);
    // A skip raised inside a called function does not end this one, so SetUp has to return by
    // itself before it builds the scene.
    if (IsSkipped()) return;
    auto* eye = GameObject::Create("Camera");
    eye->GetTransform().SetPosition({0, 1, -4});
    auto* cam = eye->AddComponent<Camera>();
    cam->ClearFlags = ClearMode::SolidColor;
    cam->BackgroundColor = {0.1f, 0.2f, 0.3f, 1};
    auto* box = GameObject::Create("Box");
    box->GetTransform().SetPosition({0.3f, 1, 0});
    box->GetTransform().SetRotation(math::FromEuler({20, 30, 0}));
    box->AddComponent<MeshRenderer>()->SetMesh(RenderAssets::GetMesh("Cube"));
    // A marker in the top-left corner: a second camera's red viewport there.
    auto* corner = GameObject::Create("Corner");
    auto* marker = corner->AddComponent<Camera>();
    // Cameras draw in order of depth, so this one's clear lands on top of the main camera's
    // picture.
    marker->Depth = 5;
    marker->ClearFlags = ClearMode::SolidColor;
    marker->BackgroundColor = {1, 0, 0, 1};
    // With no layer in the mask nothing is drawn, and the viewport keeps its flat clear colour.
    marker->CullingMask = 0;
    marker->Rect = {0, 0.75f, 0.25f, 0.25f};
  }
};

TEST_F(CaptureAtScaleWindowTest, TwiceTheSizeAveragesToTheScreenWithTheMarkerTopLeft) {
  const Image screen = Shot("capture-screen.png");
  int used = 0;
  const Image big = RenderSystem::CaptureAtScale(2, &used);
  big.SavePng(Artifact("capture-at-2.png"));
  EXPECT_EQ(used, 2);
  ASSERT_EQ(big.Width(), screen.Width() * 2);
  ASSERT_EQ(big.Height(), screen.Height() * 2);
  double diff = 0;
  for (int y = 0; y < screen.Height(); ++y)
    for (int x = 0; x < screen.Width(); ++x) {
      // Each screen pixel is compared with the mean of its 2x2 block: pixel (10, 5) with columns
      // 20 to 21 and rows 10 to 11, as the end bounds are exclusive. Mean gives 0 to 1, hence the
      // factor 255.
      const Color m = big.Mean(2 * x, 2 * y, 2 * x + 2, 2 * y + 2);
      const Rgba8 p = screen.At(x, y);
      diff += std::abs(m.r * 255 - p.r) + std::abs(m.g * 255 - p.g) + std::abs(m.b * 255 - p.b);
    }
  // Single pixels on the cube's edges may differ more, so only the average is bounded.
  EXPECT_LT(diff / (3.0 * screen.Width() * screen.Height()), 3.0) << "mean difference per channel";
  // Image rows count from the top. At twice the size the marker fills 160x90 pixels, so (10, 10)
  // is well inside it, while the bottom left shows the background with red at about 0.1 * 255 =
  // 26.
  const Rgba8 topLeft = big.At(10, 10), bottomLeft = big.At(10, big.Height() - 10);
  EXPECT_GT(topLeft.r, 240);
  EXPECT_LT(topLeft.g, 15);
  EXPECT_LT(bottomLeft.r, 100) << "the marker is at the top, as in the screen capture";
  // The window's own screen is unchanged by the capture.
  const Image after = Graphics::CaptureScreen();
  EXPECT_EQ(after.Width(), screen.Width());
}

TEST(CaptureScale, LoweredToTheLargestThatFitsTheDevice) {
  // The limit holds for both sides of the picture: 8x of 1280 is 10240, over 8192, and 7x is 8960,
  // so 6x with 7680 is the answer. The result does not drop below 1, even when 0 is asked for or
  // 1x is already too large.
  struct Case {
    int asked;
    glm::ivec2 screen;
    int most, expected;
  } cases[] = {
      {2, {1280, 720}, 16384, 2},  {8, {1280, 720}, 8192, 6}, {8, {1280, 720}, 1000, 1},
      {3, {720, 1280}, 2560, 2},   {0, {1280, 720}, 16384, 1}, {5, {1, 1}, 4, 4},
  };
  for (const Case& c : cases)
    EXPECT_EQ(RenderSystem::LargestFittingScale(c.asked, c.screen, c.most), c.expected)
        << c.asked << "x of " << c.screen.x << "x" << c.screen.y << " within " << c.most;
}

class CaptureScaleHeadless : public test::EngineFixture {};

TEST_F(CaptureScaleHeadless, RepeatsEachScreenPixel) {
  Image one = Graphics::CaptureScreen();
  int used = 0;
  Image two = RenderSystem::CaptureAtScale(2, &used);
  EXPECT_EQ(used, 2);
  ASSERT_EQ(two.Width(), one.Width() * 2);
  // Halving with integer division finds the source pixel: 5 / 2 = 2 and 3 / 2 = 1.
  EXPECT_EQ(two.At(5, 3), one.At(2, 1));
  EXPECT_EQ(Graphics::Renderer().screenScale, 1) << "put back after the capture";
}

}  // namespace
}  // namespace engine
