// The integer shortest-digits search and its text, against FloatText (the C++ library's
// shortest digits in the saves' layout) over a large sample and every edge form.
// (tools/check_float_text compares all 2^32 bit patterns; it takes minutes.)
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "engine/serial/FloatText.h"
#include "engine/serial/ShortestFloat.h"

namespace {

std::string Shortest(float f) {
  char buf[engine::kFloatTextCapacity];
  return std::string(buf, engine::ShortestFloatText(f, buf));
}

std::string Library(float f) {
  char buf[engine::kFloatTextCapacity];
  return std::string(buf, engine::FloatText(f, buf));
}

float FromBits(uint32_t u) {
  float f;
  std::memcpy(&f, &u, 4);
  return f;
}

TEST(ShortestFloat, DigitsAndExponent) {
  struct Case {
    float value;
    uint32_t digits;
    int exponent;
  };
  const Case cases[] = {
      {0.0f, 0, 0},
      {-0.0f, 0, 0},
      {1.0f, 1, 0},
      {0.3f, 3, -1},
      {-2.5f, 25, -1},
      {359.99997f, 35999997, -5},
      {1e10f, 1, 10},
      {16777216.0f, 16777216, 0},
      {16777217.0f, 16777216, 0},  // not a float: the nearest one
      {std::numeric_limits<float>::max(), 34028235, 31},
      {std::numeric_limits<float>::min(), 11754944, -45},
      {std::numeric_limits<float>::denorm_min(), 1, -45},  // 1e-45 and 2e-45 both read back; 1.4e-45 is nearer
      {FromBits(0x007fffff), 11754942, -45},               // the largest subnormal
  };
  for (const Case& c : cases) {
    const engine::ShortestDecimal d = engine::ShortestDigits(c.value);
    EXPECT_EQ(d.digits, c.digits) << c.value;
    EXPECT_EQ(d.exponent, c.exponent) << c.value;
  }
}

// Each value, its neighbours one ulp either side, and their negatives.
std::vector<float> WithNeighbours(const std::vector<float>& values) {
  std::vector<float> out;
  for (float v : values)
    for (float f : {v, std::nextafter(v, 0.0f), std::nextafter(v, std::numeric_limits<float>::infinity())})
      if (std::isfinite(f)) {
        out.push_back(f);
        out.push_back(-f);
      }
  return out;
}

TEST(ShortestFloat, EdgeFormsAsFloatText) {
  std::vector<float> edges = {0.0f,
                              std::numeric_limits<float>::denorm_min(),
                              2 * std::numeric_limits<float>::denorm_min(),
                              FromBits(0x007fffff),
                              std::numeric_limits<float>::min(),
                              std::numeric_limits<float>::max(),
                              16777216.0f,
                              8388608.5f,
                              0.1f,
                              0.2f,
                              0.3f};
  // Every power of two (the interval below one is half as deep as above).
  for (int e = -149; e <= 127; ++e) edges.push_back(std::ldexp(1.0f, e));
  // Every power of ten a float comes near, and the layout's switch points between them:
  // fixed from 1e-4 up to below 1e15 ("0.0001", "100000000000000.0"), exponents outside.
  for (int e = -45; e <= 38; ++e) {
    edges.push_back(std::pow(10.0f, static_cast<float>(e)));
    edges.push_back(static_cast<float>(std::pow(10.0, e)));
    edges.push_back(static_cast<float>(9.5 * std::pow(10.0, e)));
    edges.push_back(static_cast<float>(1.5 * std::pow(10.0, e)));
  }
  for (float f : WithNeighbours(edges)) ASSERT_EQ(Shortest(f), Library(f)) << std::hexfloat << f;
}

TEST(ShortestFloat, LargeSampleAsFloatText) {
  std::mt19937 rng(23);
  // Bit patterns over every finite float.
  for (int i = 0; i < 3000000; ++i) {
    const float f = FromBits(static_cast<uint32_t>(rng()));
    if (!std::isfinite(f)) continue;
    ASSERT_EQ(Shortest(f), Library(f)) << std::hexfloat << f;
  }
  // What replays hold: positions in metres and angles in degrees.
  std::uniform_real_distribution<float> position(-100.0f, 100.0f), angle(0.0f, 360.0f);
  for (int i = 0; i < 1000000; ++i) {
    const float p = position(rng), a = angle(rng);
    ASSERT_EQ(Shortest(p), Library(p)) << std::hexfloat << p;
    ASSERT_EQ(Shortest(a), Library(a)) << std::hexfloat << a;
  }
  // Whole and short decimals, which end in zeros.
  for (int i = -20000; i <= 20000; ++i) {
    for (float f : {static_cast<float>(i), i / 100.0f, i / 8.0f, i * 1000.0f}) {
      ASSERT_EQ(Shortest(f), Library(f)) << std::hexfloat << f;
    }
  }
}

}  // namespace
