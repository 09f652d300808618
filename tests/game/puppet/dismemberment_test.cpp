// Dismemberment and blood on the authored puppet with real joints: a limb pulled past its
// joint's break force comes off, sounds, bleeds from the stump and, for the head, fails
// the puppet.
#include <gtest/gtest.h>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/particles/ParticleSystem.h"
#include "game/core/AudioManager.h"
#include "game/puppet/BloodManager.h"
#include "game/puppet/CharacterDamage.h"
#include "game/puppet/CharacterDismemberment.h"
#include "game/puppet/CharacterHealth.h"
#include "game/puppet/ConfigurableJointWrapper.h"
#include "tests/game/puppet/LocomotionRig.h"

namespace loco_test {
namespace {

using Varnholt::Strideon::Resources::Scripts::BloodManager;
using Varnholt::Strideon::Resources::Scripts::CharacterDamage;
using Varnholt::Strideon::Resources::Scripts::CharacterDismemberment;
using Varnholt::Strideon::Resources::Scripts::CharacterHealth;
using Varnholt::Strideon::Systems::AudioManager;

class Dismemberment : public LocomotionRig {
 public:
  void SetUp() override {
    LocomotionRig::SetUp();
    Build({.taskManager = false});
    AddGround();
    auto* health = character->GetGameObject().AddComponent<CharacterHealth>();
    character->Health = health;
    auto* damage = character->GetGameObject().AddComponent<CharacterDamage>();
    damage->Character = character;
    damage->OnStart();
    dismemberment = character->GetGameObject().AddComponent<CharacterDismemberment>();
    dismemberment->Character = character;
    dismemberment->OnStart();

    auto* audio = engine::GameObject::Create("AudioManager");
    auto* source = engine::GameObject::Create("Dismember")->AddComponent<engine::AudioSource>();
    source->SetClipPath("audio/Dismember.wav");
    audio->AddComponent<AudioManager>()->SoundFX = {{source, 1.0f, 1.0f}};
    AudioManager::OnPlaySound.Add(engine::HandlerKey::Tagged(this, &sounds),
                                  [this](const std::string& name, bool, bool, float, float) { sounds.push_back(name); });

    blood = engine::GameObject::Create("BloodManager")->AddComponent<BloodManager>();
    blood->OnAwake();
    BloodManager::OnBloodStarted.Add(engine::HandlerKey::Tagged(this, &bled),
                                     [this](BodyPart& p) { bled.push_back(p.Name); });
    for (auto& ref : character->BodyParts->BodyParts) {
      ref->OnSever.Add(engine::HandlerKey::Tagged(this, &events),
                       [this](BodyPart& p) { events.push_back("sever " + p.Name); });
      ref->OnCut.Add(engine::HandlerKey::Tagged(this, &events),
                     [this](float, BodyPart& p) { events.push_back("cut " + p.Name); });
    }
  }
  void TearDown() override {
    AudioManager::OnPlaySound.Remove(engine::HandlerKey::Tagged(this, &sounds));
    BloodManager::OnBloodStarted.Remove(engine::HandlerKey::Tagged(this, &bled));
    LocomotionRig::TearDown();
  }
  // Only this part's joint can break, at `force`.
  void Breakable(const char* name, float force) {
    Part(name)->JointWrapper()->SetBreakForce(force);
  }
  // Pulls the part away from the chest until its joint gives (at most a second).
  void Tear(const char* name) {
    BodyPart* part = Part(name);
    for (int i = 0; i < 50 && !part->IsCut; ++i) {
      const engine::Vec3 away = part->BodyPosition() - Part("Chest")->BodyPosition();
      part->Body->AddForce(glm::normalize(away) * 4000.0f);
      Steps(1);
    }
    ASSERT_TRUE(part->IsCut) << name;
  }
  // The spawned copies of the blood template.
  std::vector<engine::ParticleSystem*> Spouts() {
    std::vector<engine::ParticleSystem*> out;
    for (auto* ps : engine::FindObjectsOfType<engine::ParticleSystem>(true))
      if (ps->GetGameObject().Name().rfind("Blood", 0) == 0) out.push_back(ps);
    return out;
  }
  CharacterDismemberment* dismemberment = nullptr;
  BloodManager* blood = nullptr;
  std::vector<std::string> sounds, bled, events;
};

TEST_F(Dismemberment, ATornJointSeversDeepestFirstThenCutsOnceSoundsAndBleedsAtTheStumpOnly) {
  Breakable("LowerArm_L", 300);
  Tear("LowerArm_L");
  const std::vector<std::string> expected = {"sever Hand_L", "sever LowerArm_L", "cut LowerArm_L"};
  EXPECT_EQ(events, expected);
  EXPECT_FALSE(Part("Hand_L")->IsCut);
  EXPECT_TRUE(Part("Hand_L")->Severed);
  EXPECT_EQ(sounds, std::vector<std::string>{"Dismember"});
  EXPECT_EQ(bled, std::vector<std::string>{"LowerArm_L"});
  auto spouts = Spouts();
  ASSERT_EQ(spouts.size(), 1u);
  // Fixed to the stump: under the lower arm's origin, which rides on the upper arm.
  EXPECT_EQ(spouts[0]->GetTransform().Parent(), Part("LowerArm_L")->Origin.Get());
  EXPECT_FALSE(loco->Failed);
}

TEST_F(Dismemberment, TwoQuickCutsSoundOnceAndBothBleed) {
  Breakable("Hand_L", 200);
  Breakable("Hand_R", 200);
  Tear("Hand_L");
  Tear("Hand_R");
  EXPECT_EQ(sounds.size(), 1u);
  EXPECT_EQ(bled, (std::vector<std::string>{"Hand_L", "Hand_R"}));
  EXPECT_EQ(Spouts().size(), 2u);
}

TEST_F(Dismemberment, TheHeadComingOffFailsThePuppetWithHealthZero) {
  Breakable("Head", 300);
  Tear("Head");
  EXPECT_TRUE(loco->Failed);
  EXPECT_EQ(character->Health->Health(), 0);
  EXPECT_EQ(bled, std::vector<std::string>{"Head"});
}

TEST_F(Dismemberment, OnlyTheExactNameHeadFails) {
  Part("Hand_L")->Name = "head";
  dismemberment->OnPartSevered(*Part("Hand_L"));
  EXPECT_FALSE(loco->Failed);
  Part("Hand_L")->Name = "Head";
  dismemberment->OnPartSevered(*Part("Hand_L"));
  EXPECT_TRUE(loco->Failed);
}

TEST_F(Dismemberment, TheSpoutStartsAtTenTimesTheParentsSensitivityAndWeakensByHalfPerSecond) {
  Part("Chest")->DamageSensitivity = 0.8f;
  BloodManager::StartBlood(*Part("Head"));
  auto spouts = Spouts();
  ASSERT_EQ(spouts.size(), 1u);
  EXPECT_FLOAT_EQ(spouts[0]->StartSpeed, 8.0f);
  Frames(60, 1.0f / 60);  // one second of frames
  EXPECT_NEAR(spouts[0]->StartSpeed, 7.5f, 0.01f);
  EXPECT_GT(spouts[0]->ParticleCount(), 0);
}

TEST_F(Dismemberment, TheCopyGoesOnceItsLastParticleDied) {
  Part("LowerArm_L")->DamageSensitivity = 0.1f;  // strength 1: a 2 s spout
  BloodManager::StartBlood(*Part("Hand_L"));
  engine::Ref<engine::ParticleSystem> spout = Spouts().at(0);
  Frames(150, 1.0f / 60);  // 2.5 s: spent, its particles still falling or lying
  ASSERT_TRUE(spout);
  EXPECT_FALSE(spout->IsPlaying());
  EXPECT_GT(spout->ParticleCount(), 0);
  const float lifetime = spout->StartLifetime;
  Frames(static_cast<int>(lifetime * 60) + 2, 1.0f / 60);
  EXPECT_FALSE(spout);
}

TEST_F(Dismemberment, AParentOfNoSensitivitySkipsTheSpout) {
  Part("LowerArm_L")->DamageSensitivity = 0;
  BloodManager::StartBlood(*Part("Hand_L"));
  Frames(2);
  EXPECT_TRUE(Spouts().empty());
  EXPECT_EQ(bled, std::vector<std::string>{"Hand_L"});
}

TEST_F(Dismemberment, WhatCannotBleedIsLoggedAndLeavesNothingBehind) {
  struct Case {
    const char* name;
    const char* logged;
    void (*spoil)(Dismemberment&);
  };
  const Case cases[] = {
      {"no blood service", "no BloodManager", [](Dismemberment& t) { engine::DestroyImmediate(&t.blood->GetGameObject()); }},
      {"no parent", "no Parent", [](Dismemberment& t) { t.Part("Hand_L")->Parent.Reset(); }},
      {"no origin", "no Origin", [](Dismemberment& t) { t.Part("Hand_L")->Origin.Reset(); }},
      {"a template that cannot be made", "NoSuchBlood", [](Dismemberment& t) { t.blood->Blood = "NoSuchBlood"; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.spoil(*this);
    engine::LogCapture log;
    Breakable("Hand_L", 200);
    Tear("Hand_L");
    EXPECT_TRUE(log.Contains(c.logged));
    EXPECT_TRUE(Part("Hand_L")->Severed);  // the cut stands
    EXPECT_TRUE(Spouts().empty());
    EXPECT_TRUE(bled.empty());
    TearDown();
    SetUp();
  }
}

}  // namespace
}  // namespace loco_test
