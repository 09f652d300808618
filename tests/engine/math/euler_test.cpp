/*
 * Fixes the conventions of the math rotations: angles in degrees, y up, z forward, Euler turns
 * applied in the order Z, X, Y and read back from 0 up to 360. Results are compared as turned
 * vectors, as the angle between two rotations or as angles on a circle, within small tolerances.
 */
#include <gtest/gtest.h>

#include "engine/math/Math.h"

using namespace engine;

namespace {

void ExpectVec(Vec3 a, Vec3 b, float tol = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

// Angles compared on the circle.
void ExpectAngles(Vec3 a, Vec3 b, float tol = 1e-3f) {
  // A plain difference would put 359.999 and 0 a full turn apart.
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(math::DeltaAngle(a[i], b[i]), 0.0f, tol) << "axis " << i;
}

}  // namespace

TEST(MathEuler, SingleAxisTurnsFollowTheLeftHandedFrame) {
  struct Case {
    Vec3 euler, input, expected;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right: forward turns to the right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch: forward turns down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll: right turns up
  };
  for (auto& c : cases) ExpectVec(math::FromEuler(c.euler) * c.input, c.expected);
}

TEST(MathEuler, AppliesZThenXThenY) {
  Vec3 e(30, 45, 60);
  // The rightmost factor acts on a vector first.
  Quat expected = math::AngleAxis(45, {0, 1, 0}) * math::AngleAxis(30, {1, 0, 0}) * math::AngleAxis(60, {0, 0, 1});
  EXPECT_LT(math::Angle(math::FromEuler(e), expected), 1e-3f);
}

TEST(MathEuler, ReadsBackInZeroTo360) {
  // X stays within 90 degrees of zero, because beyond that a second triple describes the same
  // rotation: (100, 0, 0) equals (80, 180, 180).
  Vec3 cases[] = {{10, 20, 30}, {-10, -20, -30}, {80, 190, 350}, {0, 0, 0}, {300, 359, 1}};
  for (Vec3 c : cases) {
    Vec3 back = math::ToEuler(math::FromEuler(c));
    for (int i = 0; i < 3; ++i) {
      EXPECT_GE(back[i], 0.0f);
      EXPECT_LT(back[i], 360.0f);
    }
    ExpectAngles(back, c);
  }
}

TEST(MathEuler, GimbalLockStillRoundTripsTheRotation) {
  // With X at 90, yaw and roll turn about the same line and only their difference counts: (90, 40,
  // 10) equals (90, 30, 0). So the rotations are compared, not the angles.
  Quat q = math::FromEuler(90, 40, 10);
  EXPECT_LT(math::Angle(math::FromEuler(math::ToEuler(q)), q), 0.05f);
}

TEST(MathRotation, DegenerateInputsGiveNoNaN) {
  // Zero vectors have no direction, and opposite or parallel ones have a zero cross product, so no
  // turning axis follows from them.
  Quat cases[] = {math::FromToRotation({0, 0, 0}, {1, 0, 0}), math::FromToRotation({1, 0, 0}, {-1, 0, 0}),
                  math::FromToRotation({0, 1, 0}, {0, -1, 0}), math::LookRotation({0, 0, 0}),
                  math::LookRotation({0, 1, 0}, {0, 1, 0})};
  for (Quat q : cases)
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(std::isnan(q[i]));
  ExpectVec(math::FromToRotation({1, 0, 0}, {-1, 0, 0}) * Vec3(1, 0, 0), {-1, 0, 0});
}

TEST(MathRotation, LookRotationPointsForwardAlongTheDirection) {
  Quat q = math::LookRotation({1, 0, 1});
  ExpectVec(q * math::kForward, glm::normalize(Vec3(1, 0, 1)));
  ExpectVec(q * math::kUp, {0, 1, 0});
}
