/*
 * Checks the easing curves against values worked out by hand. Each curve is a function of start,
 * end and a position v, normally from 0 to 1, and GetEasingFunction picks one by its EaseType. The
 * first tests compare sampled points within a small tolerance; the later ones cover exact ends,
 * positions outside 0 to 1 and enumeration values that have no curve.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "game/core/Easing.h"

using Varnholt::Utils::EaseFunction;
using Varnholt::Utils::EaseType;
using Varnholt::Utils::Easing;

namespace {

// One row per curve. For example, EaseInQuad at 0.3 is 1 + 2 * 0.3 * 0.3 = 1.18.
struct CurveCase {
  EaseType type;
  float at0, at1, at03, at08;  // start 1, end 3, worked out from each curve's formula
};

// Values for start 1 and end 3 (d = 2) at v = 0, 1, 0.3 and 0.8.
const CurveCase kCurves[] = {
    {EaseType::EaseInQuad, 1, 3, 1.18f, 2.28f},
    {EaseType::EaseOutQuad, 1, 3, 2.02f, 2.92f},
    {EaseType::EaseInOutQuad, 1, 3, 1.36f, 2.84f},
    {EaseType::EaseInCubic, 1, 3, 1.054f, 2.024f},
    {EaseType::EaseOutCubic, 1, 3, 2.314f, 2.984f},
    {EaseType::EaseInOutCubic, 1, 3, 1.216f, 2.936f},
    {EaseType::EaseInQuart, 1, 3, 1.0162f, 1.8192f},
    {EaseType::EaseOutQuart, 1, 3, 2.5198f, 2.9968f},
    {EaseType::EaseInOutQuart, 1, 3, 1.1296f, 2.9744f},
    {EaseType::EaseInQuint, 1, 3, 1.00486f, 1.65536f},
    {EaseType::EaseOutQuint, 1, 3, 2.66386f, 2.99936f},
    {EaseType::EaseInOutQuint, 1, 3, 1.07776f, 2.98976f},
    {EaseType::EaseInSine, 1, 3, 1.217987f, 2.381966f},
    {EaseType::EaseOutSine, 1, 3, 1.907981f, 2.902113f},
    {EaseType::EaseInOutSine, 1, 3, 1.412215f, 2.809017f},
    {EaseType::EaseInExpo, 1 + 2.0f / 1024, 3, 1.015625f, 1.5f},
    {EaseType::EaseOutExpo, 1, 3 - 2.0f / 1024, 2.75f, 2.992188f},
    {EaseType::EaseInOutExpo, 1 + 1.0f / 1024, 3 - 1.0f / 1024, 1.0625f, 2.984375f},
    {EaseType::EaseInCirc, 1, 3, 1.092122f, 1.8f},
    {EaseType::EaseOutCirc, 1, 3, 2.428286f, 2.959592f},
    {EaseType::EaseInOutCirc, 1, 3, 1.2f, 2.916515f},
    {EaseType::Linear, 1, 3, 1.6f, 2.6f},
    {EaseType::Spring, 1, 3, 2.52284f, 2.944715f},
    {EaseType::EaseInBounce, 1, 3, 1.13875f, 2.395f},
    {EaseType::EaseOutBounce, 1, 3, 2.36125f, 2.88f},
    {EaseType::EaseInOutBounce, 1, 3, 1.09f, 2.7725f},
    {EaseType::EaseInBack, 1, 3, 0.8396009f, 1.588396f},
    {EaseType::EaseOutBack, 1, 3, 2.814265f, 3.092901f},
    {EaseType::EaseInOutBack, 1, 3, 0.842333f, 3.185111f},
    {EaseType::EaseInElastic, 1, 3, 0.9921875f, 0.75f},
    {EaseType::EaseOutElastic, 1, 3, 2.75f, 3.003906f},
    {EaseType::EaseInOutElastic, 1, 3, 0.96875f, 2.984375f},
};

EaseFunction Curve(EaseType t) { return Easing::GetEasingFunction(t); }

TEST(Easing, EveryCurveAtItsEndsAndInBetween) {
  static_assert(sizeof(kCurves) / sizeof(kCurves[0]) == 32);
  for (int i = 0; i < 32; ++i) {
    const CurveCase& c = kCurves[i];
    // The row index must equal the enumeration value, so a value inserted or moved in EaseType
    // fails here before a curve is compared with another curve's numbers.
    ASSERT_EQ(static_cast<int>(c.type), i) << "table out of enumeration order";
    EaseFunction f = Curve(c.type);
    ASSERT_TRUE(f) << i;
    SCOPED_TRACE("curve " + std::to_string(i));
    // The exponential curves do not quite meet their ends: EaseInExpo begins at 2 to the power -10
    // of the way, which is 1 + 2 / 1024. The table therefore has its own columns for 0 and 1.
    EXPECT_NEAR(f(1, 3, 0.0f), c.at0, 2e-6f);
    EXPECT_NEAR(f(1, 3, 1.0f), c.at1, 2e-6f);
    // The points 0.3 and 0.8 lie on either side of the middle, so both halves of the in-out curves
    // are covered: EaseInOutQuad gives 1 + 2 * 0.18 = 1.36 and 1 + 2 * 0.92 = 2.84.
    EXPECT_NEAR(f(1, 3, 0.3f), c.at03, 2e-6f);
    EXPECT_NEAR(f(1, 3, 0.8f), c.at08, 2e-6f);
    // Equal ends: every curve stays at start.
    EXPECT_NEAR(f(2, 2, 0.3f), 2.0f, 1e-6f);
    // Start above end: the curve runs downward, the mirror image of the upward one.
    EXPECT_NEAR(f(3, 1, 0.3f), 4.0f - c.at03, 2e-6f);
  }
}

TEST(Easing, QuarterPointsForStartZeroEndOne) {
  struct Row {
    EaseType type;
    std::vector<float> values;  // at 0, 0.25, 0.5, 0.75, 1
  };
  // With start 0 and end 1 the values are the bare curve. The back, elastic and spring curves
  // leave the range from 0 to 1 on their way, so callers cannot rely on results between start and
  // end.
  const Row rows[] = {
      {EaseType::EaseInQuad, {0, 0.0625f, 0.25f, 0.5625f, 1}},
      {EaseType::EaseOutCubic, {0, 0.578125f, 0.875f, 0.984375f, 1}},
      {EaseType::EaseInOutCubic, {0, 0.0625f, 0.5f, 0.9375f, 1}},
      {EaseType::Spring, {0, 0.663337f, 1.051016f, 0.986345f, 1}},
      {EaseType::EaseOutBounce, {0, 0.472656f, 0.765625f, 0.972656f, 1}},
      {EaseType::EaseInBack, {0, -0.064137f, -0.087698f, 0.182590f, 1}},
      {EaseType::EaseOutElastic, {0, 0.911612f, 1.015625f, 1.005524f, 1}},
      {EaseType::EaseInOutExpo, {0.000488f, 0.015625f, 0.5f, 0.984375f, 0.999512f}},
  };
  for (const Row& r : rows) {
    EaseFunction f = Curve(r.type);
    for (int i = 0; i < 5; ++i)
      EXPECT_NEAR(f(0, 1, i * 0.25f), r.values[i], 1e-6f) << static_cast<int>(r.type) << " at " << i * 0.25f;
  }
  // The mirror of EaseInBack at the same point: 1 - (-0.0877) overshoots the end by as much as the
  // other curve dips below the start.
  EXPECT_NEAR(Easing::EaseOutBack(0, 1, 0.5f), 1.087697f, 1e-6f);
  EXPECT_NEAR(Easing::EaseInOutBack(0, 1, 0.25f), -0.099682f, 1e-6f);
}

TEST(Easing, ElasticEndsAreExactAndOnlyLinearAndSpringClamp) {
  for (auto f : {Easing::EaseInElastic, Easing::EaseOutElastic, Easing::EaseInOutElastic}) {
    // Compared exactly, unlike the table. Neither 0.3 nor 0.7 has an exact float value, and start
    // + (end - start) may miss the end by a rounding step.
    EXPECT_EQ(f(0.3f, 0.7f, 0.0f), 0.3f);
    EXPECT_EQ(f(0.3f, 0.7f, 1.0f), 0.7f);
  }
  // Without the clamp, 1.5 would give 2 + 3 * 1.5 = 6.5 and -1 would give -1.
  EXPECT_EQ(Easing::Linear(2, 5, 1.5f), 5.0f);
  EXPECT_EQ(Easing::Linear(2, 5, -1.0f), 2.0f);
  EXPECT_EQ(Easing::Spring(2, 5, 1.5f), 5.0f);
  EXPECT_EQ(Easing::Spring(2, 5, -1.0f), 2.0f);
  EXPECT_FLOAT_EQ(Easing::EaseInQuad(1, 2, 2.0f), 5.0f);  // start + 4 d
  // The curve takes the root of 1 - v * v, which for 1.5 is the root of -1.25 and so NaN.
  EXPECT_TRUE(std::isnan(Easing::EaseInCirc(0, 1, 1.5f)));
  // A distance of 0 does not hide this, since 0 times NaN is NaN.
  EXPECT_TRUE(std::isnan(Easing::EaseInCirc(1, 1, 1.5f)));  // NaN stays NaN with equal ends
}

TEST(Easing, GetEasingFunctionOutsideTheEnumerationGivesNone) {
  // The enumeration ends at 31, so 32 is the first value past it. The result is an empty function
  // that tests false; callers with an unchecked number must test it before calling.
  EXPECT_FALSE(Curve(static_cast<EaseType>(32)));
  EXPECT_FALSE(Curve(static_cast<EaseType>(-1)));
  // A plain number inside the range works like the named value: 22 is Spring, as its row in the
  // table shows.
  EaseFunction spring = Curve(static_cast<EaseType>(22));
  ASSERT_TRUE(spring);
  EXPECT_EQ(spring(0, 1, 0.4f), Easing::Spring(0, 1, 0.4f));
}

}  // namespace
