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
  // Without locomotion nothing balances the puppet, so it falls in the end; stiff drives
  // keep the hips up on the legs for a while, limp ones let it fold at once.
  auto standTime = [&](bool limp) {
    if (limp)
      for (auto& p : character->BodyParts->BodyParts)
        if (auto* w = p->JointWrapper()) w->SetStrength(0);
    float start = hips->BodyPosition().y;
    int steps = 0;
    for (; steps < 250; ++steps) {  // at most 5 s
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
  EXPECT_GE(stiff, 2.0f);
  EXPECT_LT(limp, 1.0f);
}
