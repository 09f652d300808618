/*
 * Checks how a PuppetBodyParts component keeps its centre of mass, masses, break forces, name
 * lookup and self-collision switch. The first fixture assembles loose bodies by hand, so the
 * expected centres can be worked out on paper; the second spawns the full puppet over a floor and
 * reaches its parts through the character. Tests change a part and then call Steps, because the
 * centre is refreshed by a physics step and not by the change itself.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/physics/Physics.h"
#include "game/puppet/ConfigurableJointWrapper.h"
#include "tests/game/puppet/PuppetWorld.h"

using namespace engine;
using Varnholt::Strideon::Gameplay::Character;
using Varnholt::Strideon::Physics::BodyPart;
using Varnholt::Strideon::Physics::PuppetBodyParts;

// Two loose bodies at x = 0 and x = 4 in a part set of their own.
class CenterOfMassTest : public puppet_test::PuppetWorld {
 protected:
  BodyPart* Part(const char* name, Vec3 at) {
    auto* go = GameObject::Create(name);
    // Inactive while it is put together, so the part first wakes with its Body and Name already
    // set.
    go->SetActive(false);
    go->GetTransform().SetPosition(at);
    auto* body = go->AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    go->AddComponent<SphereCollider>()->SetRadius(0.2f);
    auto* part = go->AddComponent<BodyPart>();
    part->Body = body;
    part->Name = name;
    go->SetActive(true);
    return part;
  }
};

TEST_F(CenterOfMassTest, IsTheMassWeightedCentreOfTheAttachedParts) {
  BodyPart* a = Part("A", {0, 1, 0});
  BodyPart* b = Part("B", {4, 1, 0});
  auto* set = GameObject::Create("Set")->AddComponent<PuppetBodyParts>();
  // Disabled while the list is filled, so that enabling it again works on both parts.
  set->SetEnabled(false);
  set->BodyParts = {a, b};
  set->SetEnabled(true);  // gives every part the set's mass, 1
  // This has to follow the enabling, which would put the mass back to 1. The centre on x is then
  // (1 * 0 + 3 * 4) / 4 = 3.
  b->Body->SetMass(3);
  Steps(1);
  EXPECT_NEAR(set->CenterOfMass.x, 3.0f, 1e-4f);
  EXPECT_NEAR(set->CenterOfMass.y, 1.0f, 1e-4f);

  // Only A at x = 0 still counts, so the centre drops from 3 to 0 although B's body still exists.
  b->Sever();
  Steps(1);
  EXPECT_NEAR(set->CenterOfMass.x, 0.0f, 1e-4f);

  // Nothing left in the sum: the last centre stands instead of a division by zero.
  a->Sever();
  Steps(1);
  EXPECT_NEAR(set->CenterOfMass.x, 0.0f, 1e-4f);
  EXPECT_TRUE(std::isfinite(set->CenterOfMass.y));
  // An empty list is met like a list of severed parts: the last centre, with y = 1, stays.
  set->BodyParts.clear();
  Steps(1);
  EXPECT_NEAR(set->CenterOfMass.y, 1.0f, 1e-4f);

  // Disabled, the set stops updating and keeps its value.
  set->SetEnabled(false);
  set->CenterOfMass = Vec3(7);
  Steps(1);
  EXPECT_EQ(set->CenterOfMass, Vec3(7));
}

class PuppetBodyPartsTest : public puppet_test::PuppetWorld {
 protected:
  void SetUp() override {
    PuppetWorld::SetUp();
    AddFloor();
    character = SpawnPuppet();
    parts = character->BodyParts.Get();
  }
  Character* character = nullptr;
  PuppetBodyParts* parts = nullptr;
};

TEST_F(PuppetBodyPartsTest, EnablingAppliesTheMassAndTheBreakForceToEveryPart) {
  ASSERT_EQ(parts->BodyParts.size(), 16u);
  for (auto& p : parts->BodyParts) {
    EXPECT_FLOAT_EQ(p->Body->Mass(), 1.0f) << p->Name;
    if (auto* w = p->JointWrapper()) {
      EXPECT_EQ(w->BreakForce(), std::numeric_limits<float>::infinity()) << p->Name;
    }
  }
  parts->SetBodyPartsMass(2);
  EXPECT_FLOAT_EQ(parts->GetBodyPart("Head")->Body->Mass(), 2.0f);
  parts->SetJointBreakForce(900);  // the hips have no joint and are skipped
  EXPECT_FLOAT_EQ(parts->GetBodyPart("Foot_L")->JointWrapper()->BreakForce(), 900);
}

TEST_F(PuppetBodyPartsTest, LooksPartsUpByExactNameAndNumbersThemInListOrder) {
  BodyPart* spine = parts->GetBodyPart("Spine");
  ASSERT_NE(spine, nullptr);
  EXPECT_EQ(parts->GetBodyPart("Spine"), spine);
  EXPECT_EQ(parts->GetBodyPart("spine"), nullptr);
  EXPECT_EQ(parts->GetBodyPart("Spine "), nullptr);
  // An Id is the part's index in the list, so reordering the list renumbers the parts.
  for (size_t i = 0; i < parts->BodyParts.size(); ++i) EXPECT_EQ(parts->BodyParts[i]->Id, i);
  EXPECT_EQ(parts->GetBodyPartId("Spine"), spine->Id);
  // An unknown name gives null from GetBodyPart but an error from GetBodyPartId.
  EXPECT_THROW(parts->GetBodyPartId("Tail"), engine::Error);
  // The velocity of the whole set is that of the first part in the list, not an average.
  EXPECT_EQ(parts->Velocity(), parts->BodyParts[0]->Body->Velocity());
}

TEST_F(PuppetBodyPartsTest, SelfCollisionOffThenOnRestoresEveryPair) {
  BodyPart* l = parts->GetBodyPart("UpperLeg_L");
  BodyPart* r = parts->GetBodyPart("UpperLeg_R");
  Collider* lc = l->Colliders.at(0).Get();
  Collider* rc = r->Colliders.at(0).Get();
  parts->SetSelfCollisionEnabled(false);
  EXPECT_FALSE(parts->SelfCollisionEnabled());
  EXPECT_TRUE(Physics::GetIgnoreCollision(lc, rc));
  // A hand and the head share no joint, so this shows that the switch reaches beyond neighbouring
  // parts.
  EXPECT_TRUE(Physics::GetIgnoreCollision(parts->GetBodyPart("Hand_L")->Colliders[0].Get(),
                                          parts->GetBodyPart("Head")->Colliders[0].Get()));
  parts->SetSelfCollisionEnabled(true);
  for (auto& a : parts->BodyParts)
    for (auto& b : parts->BodyParts)
      if (a.Get() != b.Get()) {
        // Jointed neighbours are in this loop too: after switching back on, no pair may stay
        // ignored.
        EXPECT_FALSE(Physics::GetIgnoreCollision(a->Colliders[0].Get(), b->Colliders[0].Get()));
      }
}

TEST_F(PuppetBodyPartsTest, ASeveredArmLeavesTheCentreOfMassFromTheNextStep) {
  Steps(1);
  // Works the centre out afresh from the bodies as they are now, so each call must come straight
  // after the step it is compared with.
  auto expected = [&] {
    Vec3 sum(0);
    float m = 0;
    for (auto& p : parts->BodyParts)
      if (!p->Severed) {
        // Weighs each body's own centre of mass rather than its transform's position, as the two
        // can differ.
        sum += p->Body->WorldCenterOfMass() * p->Body->Mass();
        m += p->Body->Mass();
      }
    return sum / m;
  };
  EXPECT_LT(glm::distance(parts->CenterOfMass, expected()), 1e-4f);
  Vec3 whole = parts->CenterOfMass;
  parts->GetBodyPart("UpperArm_L")->Sever();
  EXPECT_EQ(parts->CenterOfMass, whole);  // not before the next step
  Steps(1);
  EXPECT_LT(glm::distance(parts->CenterOfMass, expected()), 1e-4f);
  EXPECT_GT(parts->CenterOfMass.x, whole.x + 0.02f);  // the left arm is gone: the centre moves right
}
