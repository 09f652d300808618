#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/puppet/ConfigurableJointWrapper.h"
#include "tests/game/puppet/PuppetWorld.h"

using namespace engine;
using Varnholt::Strideon::Gameplay::Character;
using Varnholt::Strideon::Physics::BodyPart;
using Varnholt::Strideon::Physics::ConfigurableJointWrapper;
using Varnholt::Strideon::Physics::PuppetBodyParts;

class BodyPartTest : public puppet_test::PuppetWorld {
 protected:
  void SetUp() override {
    PuppetWorld::SetUp();
    AddFloor();
    character = SpawnPuppet();
    parts = character->BodyParts.Get();
    for (auto& p : parts->BodyParts) {
      p->OnSever.Add(HandlerKey::Tagged(this, p.Get()), [this](BodyPart& b) { events.push_back("sever " + b.Name); });
      p->OnCut.Add(HandlerKey::Tagged(this, &events),
                   [this](float force, BodyPart& b) { events.push_back("cut " + b.Name); lastForce = force; });
    }
  }
  BodyPart* P(const char* n) { return parts->GetBodyPart(n); }

  Character* character = nullptr;
  PuppetBodyParts* parts = nullptr;
  std::vector<std::string> events;
  float lastForce = 0;
};

TEST_F(BodyPartTest, SeveringRaisesTheSubtreeChildrenFirstAndOnlyOnce) {
  P("Hand_R")->Sever();
  EXPECT_EQ(events, (std::vector<std::string>{"sever Hand_R"}));
  events.clear();
  P("UpperArm_R")->Sever();
  EXPECT_EQ(events, (std::vector<std::string>{"sever LowerArm_R", "sever UpperArm_R"}));
  for (const char* n : {"UpperArm_R", "LowerArm_R", "Hand_R"}) {
    EXPECT_TRUE(P(n)->Severed) << n;
    EXPECT_FALSE(P(n)->IsCut) << n;
  }
  events.clear();
  P("UpperArm_R")->Sever();
  EXPECT_TRUE(events.empty());
}

TEST_F(BodyPartTest, AJointThatBreaksSeversItsSubtreeThenReportsTheCut) {
  Steps(25);  // settled on the floor
  P("LowerArm_L")->JointWrapper()->SetBreakForce(5.0f);  // the forearm and hand weigh 2 kg
  Steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"sever Hand_L", "sever LowerArm_L", "cut LowerArm_L"}));
  EXPECT_GT(lastForce, 5.0f);
  EXPECT_TRUE(P("LowerArm_L")->IsCut);
  EXPECT_FALSE(P("Hand_L")->IsCut);
  EXPECT_FALSE(P("UpperArm_L")->Severed);
  EXPECT_EQ(P("LowerArm_L")->JointWrapper()->Joint(), nullptr);
}

TEST_F(BodyPartTest, CutBreaksTheJointAtTheNextStepAndDoesNothingOnTheRoot) {
  P("Hips")->Cut();
  EXPECT_TRUE(events.empty());
  EXPECT_FALSE(P("Hips")->IsCut);
  EXPECT_EQ(P("Hips")->JointWrapper(), nullptr);
  EXPECT_EQ(P("Hips")->JointWrapper(), nullptr);

  ConfigurableJointWrapper* w = P("Foot_R")->JointWrapper();
  EXPECT_EQ(P("Foot_R")->JointWrapper(), w);
  P("Foot_R")->Cut();
  EXPECT_TRUE(P("Foot_R")->IsCut);
  EXPECT_EQ(events, (std::vector<std::string>{"sever Foot_R"}));
  Steps(1);
  EXPECT_EQ(events, (std::vector<std::string>{"sever Foot_R", "cut Foot_R"}));
  events.clear();
  P("Foot_R")->Cut();  // its joint is gone
  EXPECT_TRUE(events.empty());
}

TEST_F(BodyPartTest, ContactEventsReachEverySubscriberInOrder) {
  std::vector<std::string> seen;
  BodyPart* foot = P("Foot_L");
  foot->OnCollisionEntered.Add(HandlerKey::Tagged(this, &seen), [&](const Collision&, BodyPart& p) {
    seen.push_back("first " + p.Name);
  });
  foot->OnCollisionEntered.Add(HandlerKey::Tagged(this, &events), [&](const Collision& c, BodyPart& p) {
    seen.push_back("second " + p.Name + " " + c.collider->GetGameObject().Name());
  });
  Steps(5);
  ASSERT_GE(seen.size(), 2u);
  EXPECT_EQ(seen[0], "first Foot_L");
  EXPECT_EQ(seen[1], "second Foot_L Floor");
}

TEST_F(BodyPartTest, SetUpFieldsPointIntoBothSkeletons) {
  Transform* targetRoot = character->PoseControl->TargetPoseRoot.Get();
  for (auto& p : parts->BodyParts) {
    SCOPED_TRACE(p->Name);
    ASSERT_TRUE(p->Target);
    EXPECT_EQ(p->Target->GetGameObject().Name(), p->Name);
    EXPECT_TRUE(p->Target->IsChildOf(targetRoot));
    EXPECT_EQ(p->Owner.Get(), character);
    EXPECT_EQ(p->Body.Get(), p->GetComponent<Rigidbody>());
    EXPECT_EQ(p->Colliders.size(), 1u);
    ASSERT_EQ(p->Renderers.size(), 1u);
    EXPECT_EQ(p->Renderers[0].Renderer.Get(), p->GetComponent<MeshRenderer>());
    ASSERT_EQ(p->Renderers[0].StartingColors.size(), 1u);
    EXPECT_EQ(p->Renderers[0].StartingColors[0], p->Renderers[0].Renderer->SharedMaterial()->GetMainColor());
    if (p->Name == "Hips") {
      EXPECT_FALSE(p->Parent);
      EXPECT_FALSE(p->Origin);
    } else {
      ASSERT_TRUE(p->Parent);
      EXPECT_EQ(&p->Parent->GetTransform(), p->GetTransform().Parent());
      ASSERT_TRUE(p->Origin);
      EXPECT_EQ(p->Origin->GetGameObject().Name(), p->Name + "_Origin");
      EXPECT_EQ(p->Origin->Parent(), &p->Parent->GetTransform());
      EXPECT_LT(glm::distance(p->Origin->Position(), p->TransformPosition()), 1e-3f);
    }
  }
  EXPECT_EQ(P("Chest")->Children.size(), 3u);  // head and both arms
}

TEST_F(BodyPartTest, RunningSetupAgainKeepsTheOrigin) {
  BodyPart* shin = P("LowerLeg_R");
  Transform* origin = shin->Origin.Get();
  shin->Setup(shin->Id);
  EXPECT_EQ(shin->Origin.Get(), origin);
  int markers = 0;
  for (auto& go : SceneManager::AllObjects())
    if (go->Name() == "LowerLeg_R_Origin") ++markers;
  EXPECT_EQ(markers, 1);
}

TEST_F(BodyPartTest, APartWithoutARigidBodyFailsAtCreation) {
  LogCapture log;
  auto* go = GameObject::Create("Loose");
  go->AddComponent<BodyPart>();
  EXPECT_TRUE(log.Contains("has no rigid body"));
  EXPECT_THROW(go->GetComponent<BodyPart>()->Setup(0), engine::Error);
}

TEST_F(BodyPartTest, TheCharacterAnnouncesItselfOnceBeforeItsFirstUpdate) {
  int spawned = 0;
  Character::OnWrestlerSpawned.Add(HandlerKey::Tagged(this, &spawned), [&](Character& c) {
    EXPECT_EQ(&c, character);
    ++spawned;
  });
  Frames(3, 0.0f);
  EXPECT_EQ(spawned, 1);
  Character::OnWrestlerSpawned.Remove(HandlerKey::Tagged(this, &spawned));
}
