#include <gtest/gtest.h>

#include "engine/math/Math.h"
#include "game/puppet/ConfigurableJointWrapper.h"

using namespace engine;
using Varnholt::Strideon::Physics::ConfigurableJointWrapper;

TEST(ConfigurableJointWrapperFrame, AxesGiveTheLookRotationOfTheirCrossProduct) {
  struct Case {
    Vec3 axis, secondary;
  } cases[] = {{{1, 0, 0}, {0, 1, 0}}, {{0, 0, 1}, {0, 1, 0}}, {{1, 1, 0}, {0, 0, 1}}, {{0, 2, 0}, {3, 0, 0}}};
  for (const auto& k : cases) {
    Quat f = ConfigurableJointWrapper::JointFrame(k.axis, k.secondary);
    Vec3 forward = glm::normalize(glm::cross(k.axis, k.secondary));
    Vec3 up = glm::normalize(glm::cross(forward, k.axis));
    EXPECT_LT(glm::distance(f * Vec3(0, 0, 1), forward), 1e-5f);
    EXPECT_LT(glm::distance(f * Vec3(0, 1, 0), up), 1e-5f);
  }
  // x and y give forward z and up y: the identity.
  EXPECT_LT(math::Angle(ConfigurableJointWrapper::JointFrame({1, 0, 0}, {0, 1, 0}), math::kIdentity), 1e-3f);
  // Parallel (or zero) axes give the identity rather than NaN.
  for (Vec3 s : {Vec3(2, 0, 0), Vec3(-1, 0, 0), Vec3(0, 0, 0)})
    EXPECT_LT(math::Angle(ConfigurableJointWrapper::JointFrame({1, 0, 0}, s), math::kIdentity), 1e-3f);
}

TEST(ConfigurableJointWrapperFrame, TheStartRotationGivesAnIdentityTarget) {
  Quat frame = ConfigurableJointWrapper::JointFrame({0.3f, 1, 0.2f}, {1, 0, 0.5f});
  Quat start = math::FromEuler(10, 70, -30);
  Quat t = ConfigurableJointWrapper::TargetRotationFor(glm::inverse(frame), start, start, frame);
  EXPECT_LT(math::Angle(t, math::kIdentity), 1e-3f);
  // With an identity frame the target is inverse(q) × start.
  Quat q = math::FromEuler(25, 0, 5);
  Quat id = math::kIdentity;
  EXPECT_LT(math::Angle(ConfigurableJointWrapper::TargetRotationFor(id, q, start, id), glm::inverse(q) * start), 1e-3f);
}
