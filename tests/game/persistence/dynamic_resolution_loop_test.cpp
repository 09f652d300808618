// The render scale's closed loop against a stand-in GPU whose time follows the pixel
// count: scenes of two to ten times the frame budget at full size, with and without a
// real GPU's small frame-to-frame jitter, settle within the budget and close to it.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/GameObject.h"
#include "game/persistence/DynamicResolution.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/SimulatedGpuTimings.h"

namespace dynamic_resolution_loop_test {
namespace {

using Varnholt::Utils::DynamicResolution;

struct Scene {
  const char* name;
  double fullOverBudget;  // the scaled part at full size, in budgets
  double fixedMs;
  double jitter;
};

class DynamicResolutionLoop : public engine::test::EngineFixture, public ::testing::WithParamInterface<Scene> {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    DynamicResolution::ResetForTests();
  }
  void TearDown() override {
    EngineFixture::TearDown();
    DynamicResolution::ResetForTests();
  }
  // The stand-in GPU outlives the teardown: destroying the component sets the scale back
  // through the timing source, which writes into it.
  engine::test::SimulatedGpuTimings::Gpu gpu;
};

double Median(std::vector<double> v) {
  std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
  return v[v.size() / 2];
}

TEST_P(DynamicResolutionLoop, SettlesWithinTheBudgetAndCloseToIt) {
  const Scene& s = GetParam();
  const double budget = 1000.0 / 60.0;
  gpu.fullMs = s.fullOverBudget * budget;
  gpu.fixedMs = s.fixedMs;
  gpu.jitter = s.jitter;
  DynamicResolution::SetTimingSource(std::make_unique<engine::test::SimulatedGpuTimings>(gpu));
  auto* d = engine::GameObject::Create("DynamicResolution")->AddComponent<DynamicResolution>();
  DynamicResolution::SetTargetFramerate(60);
  for (int i = 0; i < 600; ++i) d->Step();
  ASSERT_GE(gpu.gpuMs.size(), 599u);
  const std::vector<double> held(gpu.gpuMs.end() - 300, gpu.gpuMs.end());
  const double median = Median(held) / budget;
  EXPECT_GE(median, 0.75) << s.name;
  EXPECT_LE(median, 1.0) << s.name;
  EXPECT_GT(gpu.factor, 0.2f) << s.name << ": pinned at the smallest buffers";
  EXPECT_LT(gpu.factor, 1.0f) << s.name;
}

INSTANTIATE_TEST_SUITE_P(Scenes, DynamicResolutionLoop,
                         ::testing::Values(Scene{"twice", 2, 0, 0}, Scene{"twice_jitter", 2, 1, 0.02},
                                           Scene{"three_jitter", 3, 1, 0.02}, Scene{"six_jitter", 6, 0.5, 0.02},
                                           Scene{"ten", 10, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace dynamic_resolution_loop_test
