#include <gtest/gtest.h>

#include "engine/physics/Collider.h"
#include "engine/physics/ConfigurableJoint.h"
#include "engine/physics/Rigidbody.h"
#include "game/puppet/ConfigurableJointWrapper.h"
#include "tests/game/puppet/PuppetWorld.h"

using namespace engine;
using Varnholt::Strideon::Physics::ConfigurableJointWrapper;

// A kinematic parent and a driven child segment, joined at the child's origin.
class ConfigurableJointWrapperPhysicsTest : public puppet_test::PuppetWorld {
 protected:
  struct Rig {
    Transform* parent;
    Transform* child;
    ConfigurableJoint* joint;
    ConfigurableJointWrapper* wrapper;
  };

  Rig Make(Vec3 axis, Vec3 secondary, Quat childStart, float spring = 3000, float damper = 60) {
    auto* p = GameObject::Create("Parent");
    p->GetTransform().SetPositionAndRotation({0, 2, 0}, math::FromEuler(0, 30, 0));
    auto* pb = p->AddComponent<Rigidbody>();
    pb->SetIsKinematic(true);
    auto* c = GameObject::Create("Child");
    c->SetActive(false);
    c->GetTransform().SetParent(&p->GetTransform(), false);
    c->GetTransform().SetLocalPosition({0, -0.1f, 0});
    c->GetTransform().SetLocalRotation(childStart);
    c->AddComponent<Rigidbody>();
    auto* capsule = c->AddComponent<CapsuleCollider>();
    capsule->SetRadius(0.07f);
    capsule->SetHeight(0.6f);
    capsule->SetDirection(2);
    capsule->SetCenter({0, 0, -0.3f});
    auto* j = c->AddComponent<ConfigurableJoint>();
    j->SetConnectedBody(pb);
    j->SetAxis(axis);
    j->SetSecondaryAxis(secondary);
    j->SetXMotion(ConfigurableJointMotion::Locked);
    j->SetYMotion(ConfigurableJointMotion::Locked);
    j->SetZMotion(ConfigurableJointMotion::Locked);
    for (auto set : {&ConfigurableJoint::SetAngularXMotion, &ConfigurableJoint::SetAngularYMotion,
                     &ConfigurableJoint::SetAngularZMotion})
      (j->*set)(ConfigurableJointMotion::Limited);
    SoftJointLimit lo, hi, sw;
    lo.Limit = -70;
    hi.Limit = 70;
    sw.Limit = 70;
    j->SetLowAngularXLimit(lo);
    j->SetHighAngularXLimit(hi);
    j->SetAngularYLimit(sw);
    j->SetAngularZLimit(sw);
    j->SetRotationDriveMode(RotationDriveMode::Slerp);
    JointDrive d;
    d.PositionSpring = spring;
    d.PositionDamper = damper;
    j->SetSlerpDrive(d);
    auto* w = c->AddComponent<ConfigurableJointWrapper>();
    c->SetActive(true);
    return {&p->GetTransform(), &c->GetTransform(), j, w};
  }
};

TEST_F(ConfigurableJointWrapperPhysicsTest, SetRotationBringsTheSegmentToTheLocalRotation) {
  struct Axes {
    Vec3 axis, secondary;
    Vec3 startEuler;
  } axes[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 0}},
      {{0, 1, 0}, {0, 0, 1}, {10, 20, 0}},
      {{0, 0, 1}, {1, 0, 0}, {-20, 0, 15}},
      {glm::normalize(Vec3(1, 1, 0)), {0, 0, 1}, {5, -10, 30}},
  };
  Vec3 turns[] = {{30, 0, 0}, {0, 40, 0}, {0, 0, -35}, {20, -25, 15}, {-45, 10, 0}};
  float worst = 0;
  for (const auto& a : axes) {
    for (Vec3 turn : turns) {
      SCOPED_TRACE(testing::Message() << "axis " << a.axis.x << "," << a.axis.y << "," << a.axis.z << " turn "
                                      << turn.x << "," << turn.y << "," << turn.z);
      Engine::Get().Reset();
      PhysicsWorld::Get();
      Quat start = math::FromEuler(a.startEuler);
      Rig rig = Make(a.axis, a.secondary, start);
      Quat q = start * math::FromEuler(turn);
      for (int i = 0; i < 50; ++i) {  // one second
        rig.wrapper->SetRotation(q);
        Steps(1);
      }
      float err = math::Angle(rig.child->LocalRotation(), q);
      worst = std::max(worst, err);
      EXPECT_LT(err, 2.0f);
    }
  }
  RecordProperty("WorstDegrees", std::to_string(worst));
}

TEST_F(ConfigurableJointWrapperPhysicsTest, TheStartRotationHoldsTheRestPose) {
  Quat start = math::FromEuler(15, -20, 5);
  Rig rig = Make({0, 1, 0}, {1, 0, 0}, start);
  rig.wrapper->SetRotation(start);
  EXPECT_LT(math::Angle(rig.joint->TargetRotation(), math::kIdentity), 1e-3f);
  Steps(50);
  EXPECT_LT(math::Angle(rig.child->LocalRotation(), start), 2.0f);
}

TEST_F(ConfigurableJointWrapperPhysicsTest, StrengthReplacesOnlyTheMaximumForce) {
  Rig rig = Make({1, 0, 0}, {0, 1, 0}, math::kIdentity, 1234, 56);
  rig.wrapper->SetStrength(789);
  EXPECT_FLOAT_EQ(rig.wrapper->Strength(), 789);
  EXPECT_FLOAT_EQ(rig.joint->SlerpDrive().PositionSpring, 1234);
  EXPECT_FLOAT_EQ(rig.joint->SlerpDrive().PositionDamper, 56);
  rig.wrapper->SetBreakForce(500);
  EXPECT_FLOAT_EQ(rig.joint->BreakForce(), 500);
  rig.wrapper->SetConnectedMassScale(2);
  EXPECT_FLOAT_EQ(rig.wrapper->ConnectedMassScale(), 2);
}

TEST_F(ConfigurableJointWrapperPhysicsTest, UseLimitsSwitchesAllThreeAngularAxes) {
  Rig rig = Make({1, 0, 0}, {0, 1, 0}, math::kIdentity);
  EXPECT_TRUE(rig.wrapper->UseLimits());
  rig.wrapper->SetUseLimits(false);
  EXPECT_FALSE(rig.wrapper->UseLimits());
  EXPECT_EQ(rig.joint->AngularXMotion(), ConfigurableJointMotion::Free);
  EXPECT_EQ(rig.joint->AngularYMotion(), ConfigurableJointMotion::Free);
  EXPECT_EQ(rig.joint->AngularZMotion(), ConfigurableJointMotion::Free);
  rig.wrapper->SetUseLimits(true);
  EXPECT_TRUE(rig.wrapper->UseLimits());
  EXPECT_EQ(rig.joint->AngularZMotion(), ConfigurableJointMotion::Limited);
}

TEST_F(ConfigurableJointWrapperPhysicsTest, ABrokenJointLeavesEveryOperationHarmless) {
  Rig rig = Make({1, 0, 0}, {0, 1, 0}, math::kIdentity);
  EXPECT_EQ(rig.wrapper->Joint(), rig.joint);
  EXPECT_EQ(rig.wrapper->Joint(), rig.joint);  // cached
  rig.wrapper->SetBreakForce(0);
  Steps(1);
  for (int frame = 0; frame < 2; ++frame) {  // broken, then removed at the frame's end
    SCOPED_TRACE(frame);
    EXPECT_EQ(rig.wrapper->Joint(), nullptr);
    EXPECT_EQ(rig.wrapper->Strength(), 0);
    EXPECT_EQ(rig.wrapper->BreakForce(), 0);
    EXPECT_EQ(rig.wrapper->ConnectedMassScale(), 0);
    EXPECT_FALSE(rig.wrapper->UseLimits());
    rig.wrapper->SetStrength(10);
    rig.wrapper->SetUseLimits(true);
    rig.wrapper->SetRotation(math::FromEuler(30, 0, 0));
    EXPECT_FALSE(rig.wrapper->UseLimits());
    Frames(1, 0.0f);
  }
  EXPECT_NE(rig.wrapper->Body(), nullptr);
}
