#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/math/Random.h"

namespace engine {
namespace {

TEST(Random, TheReferenceSequenceOfPcg32) {
  // The first outputs of the reference implementation for seed 42, stream 54.
  Random r(42, 54);
  const uint32_t expected[] = {0xa15c02b7u, 0x7b47f409u, 0xba1d3330u, 0x83d2f293u, 0xbfa4784bu, 0xcbed606eu};
  for (uint32_t e : expected) EXPECT_EQ(r.Next(), e);
}

TEST(Random, TheSameSeedRepeatsAndAnotherSeedDiffers) {
  Random a(7), b(7), c(8);
  int same = 0;
  for (int i = 0; i < 100; ++i) {
    float x = a.Range(-1, 1);
    EXPECT_EQ(x, b.Range(-1, 1));
    same += x == c.Range(-1, 1) ? 1 : 0;
  }
  EXPECT_LT(same, 3);
}

TEST(Random, RangeStaysInsideAndFillsIt) {
  struct Case {
    float lo, hi;
  };
  for (Case k : {Case{-1, 1}, Case{-0.1f, 0.5f}, Case{1, 2}, Case{0, 1}}) {
    Random r(123);
    float lo = k.hi, hi = k.lo, sum = 0;
    const int n = 20000;
    for (int i = 0; i < n; ++i) {
      float v = r.Range(k.lo, k.hi);
      ASSERT_GE(v, k.lo);
      ASSERT_LE(v, k.hi);
      lo = std::min(lo, v);
      hi = std::max(hi, v);
      sum += v;
    }
    float width = k.hi - k.lo;
    EXPECT_LT(lo - k.lo, 0.01f * width);
    EXPECT_LT(k.hi - hi, 0.01f * width);
    EXPECT_NEAR(sum / n, 0.5f * (k.lo + k.hi), 0.02f * width);
  }
}

TEST(Random, AnEmptyRangeGivesItsLowEnd) {
  Random r(1);
  EXPECT_EQ(r.Range(3, 3), 3.0f);
  EXPECT_EQ(r.Range(3, 2), 3.0f);
}

TEST(Random, BoundedDrawsFollowTheirReferenceSequence) {
  // Worked out by hand from the reference generator: r mod bound, skipping r < 2^32 mod bound.
  Random r(5);
  const uint32_t expected[] = {1, 0, 6, 7, 5, 4, 1, 3, 6, 1, 7, 0};
  for (uint32_t e : expected) EXPECT_EQ(r.Below(8), e);
  Random s(42, 54);
  const uint32_t three[] = {0, 0, 2, 1, 1, 1, 2, 0, 0, 2, 0, 1};
  for (uint32_t e : three) EXPECT_EQ(s.Below(3), e);
}

TEST(Random, ARejectedDrawIsSpentAndDrawnAgain) {
  // Bound 2^31 + 1 rejects outputs below 2^31 - 1: seed 3 gives two kept outputs, then four
  // rejected ones; the third bounded draw takes the seventh output.
  Random r(3);
  EXPECT_EQ(r.Below(0x80000001u), 0x23f0bf8bu);
  EXPECT_EQ(r.Below(0x80000001u), 0x5cf68768u);
  Random raw(3);
  for (int i = 0; i < 6; ++i) raw.Next();
  uint32_t seventh = raw.Next();
  uint32_t third = r.Below(0x80000001u);
  if (seventh >= 0x7fffffffu) EXPECT_EQ(third, seventh % 0x80000001u);
  EXPECT_LT(third, 0x80000001u);
}

TEST(Random, BoundsOfZeroAndOneGiveZero) {
  Random r(9);
  for (int i = 0; i < 10; ++i) {
    EXPECT_EQ(r.Below(0), 0u);
    EXPECT_EQ(r.Below(1), 0u);
  }
}

}  // namespace
}  // namespace engine
