#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

#include "game/puppet/ConfigurableJointWrapper.h"
#include "tests/game/puppet/PuppetWorld.h"

using namespace engine;
using Varnholt::Strideon::Gameplay::Character;
using Varnholt::Strideon::Physics::BodyPart;
using Varnholt::Strideon::Physics::PuppetPoseControl;

// The authored puppet on a floor, posed by its own pose control every step.
class PuppetStanceTest : public puppet_test::PuppetWorld {
 protected:
  void SetUp() override {
    PuppetWorld::SetUp();
    AddFloor();
    character = SpawnPuppet();
    hips = character->BodyParts->GetBodyPart("Hips");
  }

  // Worst angle between a segment's rotation relative to its parent and its target's.
  float WorstJointError(std::string* where = nullptr) const {
    float worst = 0;
    for (auto& m : character->PoseControl->JointMappings) {
      float e = math::Angle(m.JointWrapper->GetTransform().LocalRotation(), m.Target->LocalRotation());
      if (e > worst) {
        worst = e;
        if (where) *where = m.Name;
      }
    }
    return worst;
  }
  // Worst gap between the two anchor points of a joint.
  float WorstAnchorGap() const {
    float worst = 0;
    for (auto& p : character->BodyParts->BodyParts) {
      auto* j = p->GetComponent<ConfigurableJoint>();
      if (!j) continue;
      Vec3 a = p->GetTransform().TransformPoint(j->Anchor());
      Vec3 b = j->ConnectedBody()->GetTransform().TransformPoint(j->ConnectedAnchor());
      worst = std::max(worst, glm::distance(a, b));
    }
    return worst;
  }

  Character* character = nullptr;
  BodyPart* hips = nullptr;
};

TEST_F(PuppetStanceTest, WithTheHipsHeldItKeepsTheRestPoseForTwentySeconds) {
  hips->Body->SetIsKinematic(true);
  std::vector<Vec3> rest;
  for (auto& p : character->BodyParts->BodyParts) rest.push_back(hips->GetTransform().InverseTransformPoint(p->TransformPosition()));
  float worstJoint = 0, worstGap = 0, worstDrift = 0;
  std::string worstName;
  for (int step = 0; step < 1000; ++step) {  // 20 s
    Steps(1);
    std::string name;
    float e = WorstJointError(&name);
    if (e > worstJoint) {
      worstJoint = e;
      worstName = name;
    }
    worstGap = std::max(worstGap, WorstAnchorGap());
    auto& list = character->BodyParts->BodyParts;
    for (size_t i = 0; i < list.size(); ++i)
      worstDrift = std::max(worstDrift, glm::distance(hips->GetTransform().InverseTransformPoint(list[i]->TransformPosition()), rest[i]));
  }
  std::printf("hips held 20 s: worst joint error %.3f deg (%s), worst anchor gap %.4f m, worst part drift %.4f m\n",
              worstJoint, worstName.c_str(), worstGap, worstDrift);
  EXPECT_LT(worstJoint, 3.0f) << worstName;
  EXPECT_LT(worstGap, 0.02f);
}

TEST_F(PuppetStanceTest, ReleasedItStandsOnItsLegsWhileLimpItFolds) {
  // Nothing balances the puppet yet, so in the end it falls; its goals ride on the hips
  // and ask for the rest pose. Stiff drives keep the hips up on the legs for seconds,
  // limp ones let the puppet fold at once.
  auto standTime = [&](bool limp) {
    if (limp)
      for (auto& p : character->BodyParts->BodyParts)
        if (auto* w = p->JointWrapper()) w->SetStrength(0);
    float start = hips->BodyPosition().y;
    int steps = 0;
    for (; steps < 500; ++steps) {  // at most 10 s
      Steps(1);
      if (hips->BodyPosition().y < start - 0.15f) break;
    }
    return steps * puppet_test::kStep;
  };
  float stiff = standTime(false);
  Engine::Get().Reset();
  PuppetWorld::SetUp();
  AddFloor();
  character = SpawnPuppet();
  hips = character->BodyParts->GetBodyPart("Hips");
  float limp = standTime(true);
  std::printf("released: hips within 0.15 m of their height for %.2f s with the drives, %.2f s limp\n", stiff, limp);
  EXPECT_GE(stiff, 5.0f);
  EXPECT_LT(limp, 0.5f);
}

TEST_F(PuppetStanceTest, LimbsFollowTheirGoalsAcrossTheLocomotionsRange) {
  // Goals in the hips' frame (x right, -y front, z up the spine) at the ends of what the
  // locomotion asks: a foot drawn up to 0.55 below the hip, thrown 60 degrees forward,
  // back or out; a hand swung 52 degrees forward, back or out. A moved limb settles
  // within 5 degrees of its targets in a second (the joint solver leaves a slow wobble of
  // a few degrees in long chains; see the report of the measurement).
  struct Case {
    const char* key;
    Vec3 goal;
    std::vector<const char*> chain;
  } cases[] = {
      {"RightFoot", {0.2f, -0.55f, -0.85f}, {"UpperLeg_R", "LowerLeg_R", "Foot_R"}},
      {"RightFoot", {0.2f, 0.0f, -0.66f}, {"UpperLeg_R", "LowerLeg_R", "Foot_R"}},
      {"LeftFoot", {-0.2f, 0.6f, -1.05f}, {"UpperLeg_L", "LowerLeg_L", "Foot_L"}},
      {"LeftFoot", {-0.75f, 0.0f, -0.85f}, {"UpperLeg_L", "LowerLeg_L", "Foot_L"}},
      {"RightHand", {0.4f, -0.79f, 0.16f}, {"UpperArm_R", "LowerArm_R", "Hand_R"}},
      {"LeftHand", {-0.4f, 0.79f, 0.16f}, {"UpperArm_L", "LowerArm_L", "Hand_L"}},
      {"LeftHand", {-1.04f, 0.0f, 0.01f}, {"UpperArm_L", "LowerArm_L", "Hand_L"}},
  };
  hips->Body->SetIsKinematic(true);
  auto& ik = character->PoseControl->IKList;
  float slowest = 0, worstChain = 0, worstBody = 0;
  for (const auto& k : cases) {
    SCOPED_TRACE(testing::Message() << k.key << " " << k.goal.x << "," << k.goal.y << "," << k.goal.z);
    Vec3 rest = ik[k.key].TargetPosition();
    ik[k.key].SetTargetPosition(hips->GetTransform().TransformPoint(k.goal));
    auto chainError = [&] {
      float e = 0;
      for (auto& m : character->PoseControl->JointMappings)
        for (const char* n : k.chain)
          if (m.Name == n) e = std::max(e, math::Angle(m.JointWrapper->GetTransform().LocalRotation(), m.Target->LocalRotation()));
      return e;
    };
    int settled = -1;
    for (int step = 0; step < 50; ++step) {  // one second
      Steps(1);
      if (chainError() >= 3.0f) settled = -1;
      else if (settled < 0) settled = step + 1;
    }
    EXPECT_LT(chainError(), 5.0f);
    slowest = std::max(slowest, settled * puppet_test::kStep);
    worstChain = std::max(worstChain, chainError());
    worstBody = std::max(worstBody, WorstJointError());
    ik[k.key].SetTargetPosition(rest);
    Steps(50);
  }
  std::printf("limbs: the moved limb within 3 degrees for good after %.2f s at worst (%.2f deg after 1 s); "
              "worst joint anywhere after 1 s %.2f deg\n", slowest, worstChain, worstBody);
}

TEST_F(PuppetStanceTest, TheRestPoseGivesEveryJointAnIdentityTarget) {
  character->PoseControl->UpdatePose();
  ASSERT_EQ(character->PoseControl->JointMappings.size(), 15u);
  for (auto& m : character->PoseControl->JointMappings) {
    auto* joint = m.JointWrapper->GetComponent<ConfigurableJoint>();
    EXPECT_LT(math::Angle(joint->TargetRotation(), math::kIdentity), 0.05f) << m.Name;
  }
}
