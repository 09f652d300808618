// The render scale following real GPU timings in a window (SDL's offscreen driver,
// Mesa's software rasteriser): a fill-heavy scene makes the screen buffer shrink.
#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/DynamicResolution.h"
#include "tests/support/FillLayers.h"
#include "tests/support/WindowFixture.h"

namespace dynamic_resolution_window_test {
namespace {

using Varnholt::Utils::DynamicResolution;

// The test needs a camera that clears the screen and a window that really opened, so both are set
// up here, with the scaler's static state reset before the window exists.
class DynamicResolutionWindow : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    DynamicResolution::ResetForTests();
    OpenWindow(1280, 720);
    // A skip raised inside OpenWindow only ends that call, so SetUp has to leave by itself.
    // GoogleTest then passes over the test body but still runs TearDown.
    if (IsSkipped()) return;
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->ClearFlags = engine::ClearMode::SolidColor;
    cam->BackgroundColor = {0, 0, 0, 1};
  }
  void TearDown() override {
    DynamicResolution::ResetForTests();
    WindowFixture::TearDown();
  }
};

TEST_F(DynamicResolutionWindow, TheGpuIsTimedAndAHeavySceneShrinksTheBuffer) {
  ASSERT_TRUE(engine::Graphics::DeliversFrameTimings());
  engine::test::AddFillLayers(120);
  auto* d = engine::GameObject::Create("DynamicResolution")->AddComponent<DynamicResolution>();
  ASSERT_TRUE(DynamicResolution::IsSupportedOnPlatform());
  ASSERT_TRUE(DynamicResolution::IsEnabled());
  // Read before the twelve frames run, as the baseline that the scaled size is compared with at
  // the end.
  const glm::ivec2 full = engine::Graphics::ScreenSize();
  Frames(12);
  EXPECT_GT(d->GpuFrameTimeMs(), 0.0);
  engine::FrameTiming t;
  ASSERT_EQ(engine::Graphics::GetLatestFrameTimings(1, &t), 1u);
  EXPECT_GE(t.cpuTimeFrameComplete, t.cpuTimePresentCalled);
  EXPECT_GT(t.gpuFrameTime, 0.0);
  EXPECT_GT(t.cpuFrameTime, 0.0);
  // The scale and the buffer are checked separately: a scale below 1 that never reached Graphics
  // would pass here and fail on the two sizes below.
  EXPECT_LT(DynamicResolution::RenderScale(), 1.0f);
  const glm::ivec2 scaled = engine::Graphics::ScreenSize();
  EXPECT_LT(scaled.x, full.x);
  EXPECT_LT(scaled.y, full.y);
  Shot("dynamic_resolution_heavy.png", 1);
}

}  // namespace
}  // namespace dynamic_resolution_window_test
