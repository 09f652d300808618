/*
 * Drives the render scale control one step at a time with scripted GPU and CPU times and checks
 * each rule with exact numbers. A test sets the next timing, calls Step, then reads the scale, the
 * raise counter and the buffer sizes recorded by the fake source. The scale runs from 0 to 1 and
 * reaches the buffers as the factor 0.2 + 0.8 x scale. The component's first step reads no timing
 * and the next one only sets the base for comparing frames, so most tests begin with Started,
 * which does both.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "game/persistence/DynamicResolution.h"
#include "tests/support/EngineFixture.h"

namespace dynamic_resolution_test {
namespace {

using Varnholt::Utils::DynamicResolution;
using Varnholt::Utils::IFrameTimingSource;

// Scripted timings: each fetch returns `next`; every resize is recorded.
struct FakeTimings final : IFrameTimingSource {
  // Lives in the fixture, because DynamicResolution owns the source and some tests replace it
  // midway; the recorded values carry over to the new one.
  struct Shared {
    bool delivers = true;
    engine::FrameTiming next{};
    int captures = 0;
    std::vector<float> resizes;
  };
  explicit FakeTimings(Shared& s) : s(s) {}
  bool DeliversTimings() const override { return s.delivers; }
  void Capture() override { ++s.captures; }
  // Hands out the same timing until a test changes it, whatever number of timings is asked for.
  uint32_t Latest(uint32_t, engine::FrameTiming* out) override {
    *out = s.next;
    return 1;
  }
  void ResizeBuffers(float w, float h) override {
    // Both axes must shrink by the same factor, which is why recording the width alone is enough.
    EXPECT_EQ(w, h);
    s.resizes.push_back(w);
  }
  Shared& s;
};

class DynamicResolutionControl : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    DynamicResolution::ResetForTests();
    DynamicResolution::SetTimingSource(std::make_unique<FakeTimings>(fake));
  }
  void TearDown() override {
    // The component is destroyed first, while the fake source is still installed, because its
    // destruction resizes the buffers through that source.
    EngineFixture::TearDown();
    DynamicResolution::ResetForTests();
  }
  DynamicResolution* Make() {
    return engine::GameObject::Create("DynamicResolution")->AddComponent<DynamicResolution>();
  }
  // A complete timing of `gpu` ms (and `cpu` ms of CPU time).
  void Timing(double gpu, double cpu = 5.0) {
    // Each timing gets a new stamp, and equal present and complete stamps count as a finished
    // frame.
    fake.next.cpuTimePresentCalled = ++stamp;
    fake.next.cpuTimeFrameComplete = stamp;
    fake.next.gpuFrameTime = gpu;
    fake.next.cpuFrameTime = cpu;
  }
  // Creation, the first (unsampled) step, then one step on `gpu` ms to set a base.
  DynamicResolution* Started(double gpu) {
    DynamicResolution* d = Make();
    // Uses up the step that reads no timing; without it the base below would not be taken.
    d->Step();
    Timing(gpu);
    d->Step();
    fake.resizes.clear();
    return d;
  }

  FakeTimings::Shared fake;
  uint64_t stamp = 0;
};

TEST_F(DynamicResolutionControl, FirstStepSamplesNothingAndGathersThree) {
  DynamicResolution* d = Make();
  Timing(30);  // would lower the scale if it were read
  d->Step();
  // The 30 ms timing was ready but is not even captured, so the scale stays at full size.
  EXPECT_EQ(fake.captures, 0);
  EXPECT_EQ(d->RaiseCounter(), 3u);
  EXPECT_FLOAT_EQ(DynamicResolution::RenderScale(), 1.0f);
  EXPECT_TRUE(fake.resizes.empty());
}

TEST_F(DynamicResolutionControl, AFrameOverBudgetLowersAtOnce) {
  DynamicResolution* d = Started(10);
  Timing(20);  // 60 fps: 16.67 ms budget, headroom -3.33 ms
  // The drop is the overshoot as a share of the budget: 3.33 / 16.67 = 0.2, so the scale goes from
  // 1 to 0.8 and the factor to 0.84.
  d->Step();
  EXPECT_NEAR(DynamicResolution::RenderScale(), 0.8f, 1e-6);
  ASSERT_EQ(fake.resizes.size(), 1u);
  EXPECT_NEAR(fake.resizes[0], 0.2f + 0.8f * 0.8f, 1e-6);
  EXPECT_EQ(d->RaiseCounter(), 0u);
}

TEST_F(DynamicResolutionControl, RisingFasterThanTheHeadroomLowersButEqualDoesNot) {
  DynamicResolution* d = Started(8);
  Timing(12.5);  // change 4.5 > headroom 4.17
  d->Step();
  // Still within the budget, so here the drop is the change itself as a share of the budget: 4.5 /
  // 16.67 = 0.27, leaving 0.73.
  EXPECT_NEAR(DynamicResolution::RenderScale(), 1.0f - 4.5f / (1000.0f / 60.0f), 1e-6);

  DynamicResolution::ResetForTests();
  DynamicResolution::SetTimingSource(std::make_unique<FakeTimings>(fake));
  // At 60 fps the budget is not a whole number, and rounding could decide the comparison; with 20
  // ms, both 12 - 4 and 20 - 12 are exactly 8.
  DynamicResolution::SetTargetFramerate(50);  // a budget of exactly 20 ms
  d = Started(4);
  fake.resizes.clear();
  const uint32_t counter = d->RaiseCounter();
  Timing(12);  // change 8 == headroom 8
  d->Step();
  EXPECT_FLOAT_EQ(DynamicResolution::RenderScale(), 1.0f);
  EXPECT_TRUE(fake.resizes.empty());
  EXPECT_EQ(d->RaiseCounter(), counter);  // on to the counter rules, where a large change gathers nothing
}

// The raise grows with the free share of the budget: 30 % free gives 0.021875, while 60 % is
// treated as 50 % and gives 0.035. The counter, not the headroom, decides when it happens.
TEST_F(DynamicResolutionControl, EvidenceAndRaiseSteps) {
  struct Case {
    double gpu;       // steady GPU time after a drop of the scale
    float step;       // the raise once the counter reaches 60
    int frames;       // frames of steady time it takes
  } cases[] = {
      {1000.0 / 60.0 * 0.92, 0.00875f, 20},    // headroom 8 %: +3 a frame
      {1000.0 / 60.0 * 0.70, 0.021875f, 20},   // 30 %
      {1000.0 / 60.0 * 0.40, 0.035f, 20},      // 60 %: capped at 50 %
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gpu);
    DynamicResolution::ResetForTests();
    DynamicResolution::SetTimingSource(std::make_unique<FakeTimings>(fake));
    DynamicResolution* d = Started(10);
    // The overshoot of 8.33 ms is half the budget, so the scale falls to 0.5 and a raise is not
    // hidden by the upper limit.
    Timing(25);  // over budget: scale down to leave room for a raise
    d->Step();
    const float low = DynamicResolution::RenderScale();
    Timing(c.gpu);
    d->Step();  // the fall itself: +10
    EXPECT_EQ(d->RaiseCounter(), 10u);
    // Forgets the resize from the drop, since the loop below takes the first recorded resize as
    // the raise.
    fake.resizes.clear();
    int frames = 0;
    // The limit of 100 ends the loop with a failed check if a raise never comes.
    while (fake.resizes.empty() && frames < 100) {
      Timing(c.gpu);
      d->Step();
      ++frames;
    }
    // From an empty counter, 60 takes 20 steady frames at 3 each; the 10 gathered by the fall
    // saves 3 of them. After 16 frames the counter is at 58, one frame short.
    EXPECT_EQ(frames, c.frames - 3);  // 10 + 3 x 17 = 61
    EXPECT_NEAR(DynamicResolution::RenderScale() - low, c.step, 1e-6);
    EXPECT_EQ(d->RaiseCounter(), 0u);
  }
}

TEST_F(DynamicResolutionControl, FasterFramesGatherTenAndTheScaleStaysWithinItsRange) {
  DynamicResolution* d = Started(10);
  for (int i = 0; i < 6; ++i) {
    Timing(9.0 - i);
    d->Step();
  }
  // Six falls of 10 reach 60: a raise at full scale still resizes to factor 1.
  ASSERT_EQ(fake.resizes.size(), 1u);
  EXPECT_FLOAT_EQ(fake.resizes[0], 1.0f);
  EXPECT_FLOAT_EQ(DynamicResolution::RenderScale(), 1.0f);

  // The overshoot is about 59 budgets, so the scale is held at 0 instead of going negative, and
  // the buffers keep a fifth of their size on each axis.
  Timing(1000);  // far over budget
  d->Step();
  EXPECT_FLOAT_EQ(DynamicResolution::RenderScale(), 0.0f);
  EXPECT_FLOAT_EQ(fake.resizes.back(), 0.2f);
}

// The budget is the larger of the target time and the CPU time. A GPU time of 20 ms would exceed
// 16.67 ms, but the CPU needs 25 ms anyway, so shrinking the buffers would gain nothing.
TEST_F(DynamicResolutionControl, TheCpuTimeWidensTheBudget) {
  DynamicResolution* d = Make();
  d->Step();
  Timing(20, 25);
  d->Step();
  Timing(20, 25);
  d->Step();
  EXPECT_DOUBLE_EQ(DynamicResolution::FrameBudgetMs(), 25.0);
  EXPECT_FLOAT_EQ(DynamicResolution::RenderScale(), 1.0f);
  EXPECT_TRUE(fake.resizes.empty());
}

TEST_F(DynamicResolutionControl, IncompleteOrMeaninglessTimingsChangeNothing) {
  DynamicResolution* d = Started(10);
  const double gpu = d->GpuFrameTimeMs();
  fake.next.cpuTimePresentCalled = 50;
  // Completion earlier than the present call means the frame's values are not final, so its 40 ms
  // must be dropped.
  fake.next.cpuTimeFrameComplete = 49;  // not complete
  fake.next.gpuFrameTime = 40;
  d->Step();
  EXPECT_DOUBLE_EQ(d->GpuFrameTimeMs(), gpu);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // Each bad value is tried as the GPU time and then as the CPU time. NaN needs its own care,
  // since comparisons such as less than zero are false for it.
  for (double bad : {nan, -5.0, std::numeric_limits<double>::infinity()}) {
    Timing(bad);
    d->Step();
    Timing(10, bad);
    d->Step();
  }
  EXPECT_DOUBLE_EQ(d->GpuFrameTimeMs(), gpu);
  EXPECT_FLOAT_EQ(DynamicResolution::RenderScale(), 1.0f);
  EXPECT_TRUE(fake.resizes.empty());
  // A GPU time of 0 never lowers the scale.
  Timing(0);
  d->Step();
  EXPECT_FLOAT_EQ(DynamicResolution::RenderScale(), 1.0f);
}

TEST_F(DynamicResolutionControl, SetTargetFramerateResetsTheScaleAndTheBudgetFollowsTheNextSample) {
  DynamicResolution* d = Started(10);
  Timing(30);
  d->Step();
  ASSERT_LT(DynamicResolution::RenderScale(), 1.0f);
  fake.resizes.clear();
  // Takes effect on the scale at once, with a resize to full size, while the budget keeps its old
  // value until a timing is read.
  DynamicResolution::SetTargetFramerate(30);
  EXPECT_NEAR(DynamicResolution::DesiredFrameTimeMs(), 1000.0 / 30.0, 1e-9);
  EXPECT_FLOAT_EQ(DynamicResolution::RenderScale(), 1.0f);
  EXPECT_EQ(fake.resizes, std::vector<float>{1.0f});
  EXPECT_NEAR(DynamicResolution::FrameBudgetMs(), 1000.0 / 60.0, 1e-9);  // still the last sample's
  // The same 30 ms that cut the scale before now fits into 33.33 ms, and the unchanged time gives
  // no rise to react to.
  Timing(30);
  d->Step();
  EXPECT_NEAR(DynamicResolution::FrameBudgetMs(), 1000.0 / 30.0, 1e-9);
  EXPECT_FLOAT_EQ(DynamicResolution::RenderScale(), 1.0f);
}

TEST_F(DynamicResolutionControl, WithoutGpuTimingsItSwitchesOffForGood) {
  // Must come before Make, because support is decided when the component is created; enabling
  // afterwards can't bring it back.
  fake.delivers = false;
  Make();
  EXPECT_FALSE(DynamicResolution::IsSupportedOnPlatform());
  EXPECT_FALSE(DynamicResolution::IsEnabled());
  DynamicResolution::SetEnabled(true);
  DynamicResolution::Enable();
  EXPECT_FALSE(DynamicResolution::IsEnabled());
  Frames(3);
  EXPECT_EQ(fake.captures, 0);
  DynamicResolution::SetTargetFramerate(30);  // still stored, buffers to full size
  EXPECT_DOUBLE_EQ(DynamicResolution::GetTargetFramerate(), 30.0);
  EXPECT_EQ(fake.resizes, std::vector<float>{1.0f});
}

TEST_F(DynamicResolutionControl, TheNullRendererDeliversNoTimings) {
  DynamicResolution::SetTimingSource(nullptr);
  engine::GameObject::Create("DynamicResolution")->AddComponent<DynamicResolution>();
  EXPECT_FALSE(DynamicResolution::IsSupportedOnPlatform());
}

TEST_F(DynamicResolutionControl, DisableAndDestructionReturnToFullSize) {
  DynamicResolution* d = Started(10);
  Timing(30);
  d->Step();
  // Buffers return to full size when control stops, since no later step would enlarge them again.
  DynamicResolution::Disable();
  EXPECT_FALSE(DynamicResolution::IsEnabled());
  EXPECT_FLOAT_EQ(fake.resizes.back(), 1.0f);
  DynamicResolution::Enable();
  Timing(30);
  d->Step();
  // Counting first shows that destruction itself makes the last resize, and makes exactly one.
  const std::size_t before = fake.resizes.size();
  engine::DestroyImmediate(&d->GetGameObject());
  ASSERT_EQ(fake.resizes.size(), before + 1);
  EXPECT_FLOAT_EQ(fake.resizes.back(), 1.0f);
}

}  // namespace
}  // namespace dynamic_resolution_test
