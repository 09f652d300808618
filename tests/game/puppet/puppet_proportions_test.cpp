#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/serial/Assets.h"
#include "game/puppet/authoring/PuppetBuilder.h"
#include "tests/support/EngineFixture.h"

using namespace engine;
using namespace Varnholt::Strideon::Authoring;

// The authored puppet's proportions and frames, which the locomotion's constants assume.
class PuppetProportionsTest : public test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    description = SkeletonDescription::Load(Assets::Path("puppet/Puppet.skeleton.json"));
    puppet = PuppetBuilder::Build(description);
  }
  Transform* Seg(const char* n) { return puppet.segments.at(n); }
  // Lowest point of a foot's box, in the hips' frame.
  float SoleInHips(const char* foot) {
    const auto& box = description.Part(foot)->collider;
    float lowest = 1e9f;
    for (int sx : {-1, 1})
      for (int sy : {-1, 1})
        for (int sz : {-1, 1}) {
          Vec3 corner = box.center + 0.5f * box.size * Vec3(sx, sy, sz);
          lowest = std::min(lowest, Seg("Hips")->InverseTransformPoint(Seg(foot)->TransformPoint(corner)).z);
        }
    return lowest;
  }

  SkeletonDescription description;
  BuiltPuppet puppet;
};

TEST_F(PuppetProportionsTest, HasTheSixteenNamedParts) {
  std::set<std::string> expected{"Hips",       "Spine",      "Chest",      "Head",       "UpperArm_L", "UpperArm_R",
                                 "LowerArm_L", "LowerArm_R", "Hand_L",     "Hand_R",     "UpperLeg_L", "UpperLeg_R",
                                 "LowerLeg_L", "LowerLeg_R", "Foot_L",     "Foot_R"};
  std::set<std::string> names;
  for (auto& p : description.parts) {
    names.insert(p.name);
    // Only thighs and shins are legs to the locomotion's name test.
    bool isLeg = p.name.find("Leg") != std::string::npos;
    EXPECT_EQ(isLeg, p.name.rfind("UpperLeg", 0) == 0 || p.name.rfind("LowerLeg", 0) == 0) << p.name;
    EXPECT_EQ(puppet.targetBones.at(p.name)->GetGameObject().Name(), p.name);
  }
  EXPECT_EQ(names, expected);
  std::set<std::string> keys;
  for (auto& ik : description.ik) keys.insert(ik.key);
  EXPECT_EQ(keys, (std::set<std::string>{"RightHand", "LeftHand", "RightFoot", "LeftFoot"}));
}

TEST_F(PuppetProportionsTest, FramesRunUpTheSpineRightwardAndBackward) {
  Transform* hips = Seg("Hips");
  auto near = [](Vec3 a, Vec3 b) { return glm::distance(a, b) < 1e-4f; };
  EXPECT_TRUE(near(hips->TransformDirection({0, 0, 1}), {0, 1, 0}));   // +z up the spine
  EXPECT_TRUE(near(hips->TransformDirection({1, 0, 0}), {1, 0, 0}));   // +x toward the right foot
  EXPECT_TRUE(near(hips->TransformDirection({0, -1, 0}), {0, 0, 1}));  // -y to the front
  EXPECT_GT(hips->InverseTransformPoint(Seg("Foot_R")->Position()).x, 0.0f);
  EXPECT_GT(hips->InverseTransformPoint(Seg("Head")->Position()).z, 0.5f);
  // Every part's frame matches the hips' at rest but for the bend of the limbs.
  for (auto& p : description.parts) EXPECT_LT(math::Angle(Seg(p.name.c_str())->Rotation(), hips->Rotation()), 25.0f) << p.name;
}

// The head sits on the chest: the bottom of its sphere meets the top of the chest's capsule
// (which lies across the body), with neither a gap nor a sinking of more than 2 cm.
TEST_F(PuppetProportionsTest, TheHeadSitsOnTheChest) {
  const auto& head = description.Part("Head")->collider;
  const auto& chest = description.Part("Chest")->collider;
  const float headBottom = Seg("Hips")->InverseTransformPoint(Seg("Head")->TransformPoint(head.center)).z - head.radius;
  const float chestTop = Seg("Hips")->InverseTransformPoint(Seg("Chest")->TransformPoint(chest.center)).z + chest.radius;
  EXPECT_NEAR(headBottom, chestTop, 0.02f);
}

TEST_F(PuppetProportionsTest, LegsMatchTheLocomotionsLengths) {
  for (const char* side : {"_L", "_R"}) {
    SCOPED_TRACE(side);
    std::string s = side;
    Transform* hips = Seg("Hips");
    Vec3 hip = hips->InverseTransformPoint(Seg(("UpperLeg" + s).c_str())->Position());
    Vec3 knee = hips->InverseTransformPoint(Seg(("LowerLeg" + s).c_str())->Position());
    Vec3 ankle = hips->InverseTransformPoint(Seg(("Foot" + s).c_str())->Position());
    EXPECT_NEAR(glm::distance(hip, ankle), 1.24f, 0.02f);
    EXPECT_NEAR(SoleInHips(("Foot" + s).c_str()), -1.5f, 0.02f);
    EXPECT_NEAR(std::abs(ankle.x), 0.2f, 0.02f);
    EXPECT_EQ(ankle.x > 0, s == "_R");
    // The knee rests bent forward (toward -y) so the leg can shorten, but only a little.
    float bend = math::Angle(knee - hip, ankle - knee);
    EXPECT_GT(bend, 5.0f);
    EXPECT_LT(bend, 35.0f);
    Vec3 mid = 0.5f * (hip + ankle);
    EXPECT_LT(knee.y, mid.y);
    // The elbow rests bent too.
    Vec3 shoulder = hips->InverseTransformPoint(Seg(("UpperArm" + s).c_str())->Position());
    Vec3 elbow = hips->InverseTransformPoint(Seg(("LowerArm" + s).c_str())->Position());
    Vec3 wrist = hips->InverseTransformPoint(Seg(("Hand" + s).c_str())->Position());
    EXPECT_GT(math::Angle(elbow - shoulder, wrist - elbow), 5.0f);
  }
  // The soles stand on the ground when the puppet stands at the origin.
  EXPECT_NEAR(Seg("Hips")->Position().y + SoleInHips("Foot_R"), 0.0f, 0.01f);
}

TEST_F(PuppetProportionsTest, TheTargetPoseMirrorsTheSegmentsAndComesFirst) {
  Transform* root = &puppet.root->GetTransform();
  EXPECT_EQ(root->GetChild(0), puppet.targetPoseRoot);
  EXPECT_EQ(root->GetChild(1), puppet.body);
  for (auto& p : description.parts) {
    Transform* bone = puppet.targetBones.at(p.name);
    Transform* seg = puppet.segments.at(p.name);
    EXPECT_LT(glm::distance(bone->Position(), seg->Position()), 1e-4f) << p.name;
    EXPECT_LT(math::Angle(bone->Rotation(), seg->Rotation()), 0.01f) << p.name;
    if (!p.parent.empty()) {
      EXPECT_LT(math::Angle(bone->LocalRotation(), seg->LocalRotation()), 0.01f) << p.name;
    }
  }
}
