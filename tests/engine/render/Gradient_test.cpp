// The colour gradient value: linear between keys, the end key beyond the ends, keys in time order.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Gradient.h"

namespace engine {
namespace {

TEST(Gradient, EvaluatesLinearlyBetweenKeysAndHoldsTheEndKeysBeyond) {
  // Keys given out of order are sorted by time.
  const Gradient g({{{0, 0, 1}, 1}, {{1, 0, 0}, 0.2f}, {{0, 1, 0}, 0.6f}}, {{0, 0.5f}, {1, 0}});
  struct Case {
    float t;
    Vec4 colour;
  };
  const Case cases[] = {
      {-3, {1, 0, 0, 1}},       {0, {1, 0, 0, 1}},     {0.2f, {1, 0, 0, 0.6f}}, {0.4f, {0.5f, 0.5f, 0, 0.2f}},
      {0.6f, {0, 1, 0, 0}},     {0.8f, {0, 0.5f, 0.5f, 0}}, {1, {0, 0, 1, 0}}, {7, {0, 0, 1, 0}},
      {NAN, {1, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    const Vec4 got = g.Evaluate(c.t);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(got[i], c.colour[i], 1e-5f) << "t " << c.t << " channel " << i;
  }
}

TEST(Gradient, WithoutAlphaKeysIsOpaqueAndTheDefaultIsWhite) {
  EXPECT_EQ(Gradient().Evaluate(0.3f), Vec4(1));
  EXPECT_EQ(Gradient({{{0.2f, 0.4f, 0.6f}, 0.5f}}, {}).Evaluate(0.9f), Vec4(0.2f, 0.4f, 0.6f, 1));
}

}  // namespace
}  // namespace engine
