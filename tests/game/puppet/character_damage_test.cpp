// Collision damage on the authored puppet with the player's locomotion: contacts are
// injected as the physics step reports them.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "game/puppet/CharacterDamage.h"
#include "game/puppet/CharacterHealth.h"
#include "game/puppet/PuppetColors.h"
#include "tests/game/puppet/LocomotionRig.h"

namespace loco_test {
namespace {

using Varnholt::Strideon::Resources::Scripts::CharacterDamage;
using Varnholt::Strideon::Resources::Scripts::CharacterHealth;

class Damage : public LocomotionRig {
 protected:
  void SetUp() override {
    LocomotionRig::SetUp();
    Build({.taskManager = false});
    AddGround();
    health = Arm(*character);
    damage = character->GetGameObject().AddComponent<CharacterDamage>();
    damage->Character = character;
    character->Damage = damage;
    damage->OnStart();
    // The hand's own sensitivity is scene data; these tests count with 1.
    Part("Hand_L")->DamageSensitivity = 1;
    health->OnHealthChanged.Add(engine::HandlerKey::Tagged(this, &seen), [this](float h) { seen.push_back(h); });
  }
  CharacterHealth* Arm(Character& c) {
    auto* h = c.GetGameObject().AddComponent<CharacterHealth>();
    c.Health = h;
    return h;
  }
  // `part` starts touching `other` at `speed`.
  void Hit(BodyPart* part, engine::Collider* other, float speed) {
    engine::Collision c;
    c.collider = other;
    c.relativeVelocity = {0, speed, 0};
    part->OnCollisionEnter(c);
  }
  engine::Collider* PartCollider(Character& c, const char* name) {
    return c.BodyParts->GetBodyPart(name)->Colliders.at(0).Get();
  }
  engine::Vec4 Colour(BodyPart* part) {
    auto* mr = dynamic_cast<engine::MeshRenderer*>(part->Renderers.at(0).Renderer.Get());
    return mr->Materials().at(0)->GetMainColor();
  }
  CharacterHealth* health = nullptr;
  CharacterDamage* damage = nullptr;
  std::vector<float> seen;
};

struct ContactCase {
  const char* name;
  const char* struck;        // the part of ours that is hit
  float sensitivity;         // its DamageSensitivity
  enum { Ground, Own, Other, DeadOther, Ownerless } by;
  float otherSensitivity;
  float speed;
  float painRise, healthAfter;
  bool raised;
};

TEST_F(Damage, AContactRaisesPainAndCostsHealthByWhatItHit) {
  const ContactCase cases[] = {
      {"the ground at 10, sensitivity 1", "Hand_L", 1, ContactCase::Ground, 0, 10, 0.1f, 97.5f, true},
      {"the ground at 10, sensitivity 0.5", "Hand_L", 0.5f, ContactCase::Ground, 0, 10, 0.05f, 98.75f, true},
      {"its own leg", "Hand_L", 1, ContactCase::Own, 1, 10, 0.1f, 100, false},
      {"another puppet's part of sensitivity 1", "Hand_L", 1, ContactCase::Other, 1, 10, 0.1f, 100, true},
      {"another puppet's part of sensitivity 0.5", "Hand_L", 1, ContactCase::Other, 0.5f, 10, 0.1f, 95, true},
      {"a puppet at health 0", "Hand_L", 1, ContactCase::DeadOther, 0.5f, 10, 0.1f, 100, false},
      {"a part without an owner", "Hand_L", 1, ContactCase::Ownerless, 0.5f, 10, 0.1f, 100, false},
      {"pain stops at 1", "Hand_L", 1, ContactCase::Own, 1, 150, 1.0f, 100, false},
  };
  for (const ContactCase& c : cases) {
    SCOPED_TRACE(c.name);
    BodyPart* part = Part(c.struck);
    part->DamageSensitivity = c.sensitivity;
    part->Pain = 0;
    health->SetHealth(100);
    seen.clear();
    engine::Collider* other = nullptr;
    Character* otherPuppet = nullptr;
    switch (c.by) {
      case ContactCase::Ground: other = LayerCollider(kGroundLayer); break;  // a hand: not the torso
      case ContactCase::Own: other = PartCollider(*character, "LowerLeg_R"); break;
      case ContactCase::Other:
      case ContactCase::DeadOther:
      case ContactCase::Ownerless:
        otherPuppet = SpawnPuppet();
        Arm(*otherPuppet)->SetHealth(c.by == ContactCase::DeadOther ? 0 : 100);
        otherPuppet->BodyParts->GetBodyPart("Foot_L")->DamageSensitivity = c.otherSensitivity;
        if (c.by == ContactCase::Ownerless) otherPuppet->BodyParts->GetBodyPart("Foot_L")->Owner.Reset();
        other = PartCollider(*otherPuppet, "Foot_L");
        break;
    }
    engine::LogCapture log;
    Hit(part, other, c.speed);
    EXPECT_NEAR(part->Pain, c.painRise, 1e-5f);
    EXPECT_NEAR(health->Health(), c.healthAfter, 1e-3f);
    EXPECT_EQ(!seen.empty(), c.raised);
    EXPECT_FALSE(loco->Failed);
    if (c.by == ContactCase::Ownerless) {
      EXPECT_TRUE(log.Contains("no owner"));
      Hit(part, other, c.speed);
      Hit(part, other, c.speed);
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);  // once
    }
    if (otherPuppet) engine::DestroyImmediate(&otherPuppet->GetGameObject());
  }
}

TEST_F(Damage, AHitBelowZeroIsSeenThenZeroTwiceAndFailsThePuppet) {
  health->SetHealth(3);
  seen.clear();
  // A wall (a torso part on the ground would end the attempt first).
  Hit(Part("Hand_L"), LayerCollider(0), std::sqrt(200.0f));  // damage 5
  ASSERT_EQ(seen.size(), 3u);
  EXPECT_NEAR(seen[0], -2, 1e-4f);
  EXPECT_EQ(seen[1], 0);
  EXPECT_EQ(seen[2], 0);
  EXPECT_TRUE(loco->Failed);
}

TEST_F(Damage, AHitThatLeavesExactlyZeroFailsThePuppetToo) {
  health->SetHealth(2.5f);
  Hit(Part("Hand_L"), LayerCollider(0), 10);
  EXPECT_EQ(health->Health(), 0);
  EXPECT_TRUE(loco->Failed);
  // At 0 nothing hurts any more.
  Part("Hand_R")->Pain = 0;
  Hit(Part("Hand_R"), LayerCollider(kGroundLayer), 10);
  EXPECT_EQ(Part("Hand_R")->Pain, 0);
}

TEST_F(Damage, AFinishedPuppetDoesNotFailButEndsAtZero) {
  loco->Finish();
  health->SetHealth(1);
  Hit(Part("Hand_L"), LayerCollider(0), 10);
  EXPECT_FALSE(loco->Failed);
  EXPECT_EQ(health->Health(), 0);
}

TEST_F(Damage, EveryFailLeavesHealthAtZero) {
  loco->Fail();
  EXPECT_EQ(health->Health(), 0);
}

TEST_F(Damage, PainFadesLinearlyFromRedBackToTheStartingColour) {
  BodyPart* part = Part("Chest");
  const engine::Vec4 start = part->Renderers.at(0).StartingColors.at(0);
  part->Pain = 0.5f;
  for (int i = 0; i < 2; ++i) {
    Frames(1, 0.125f);
    damage->FadePain();
  }
  const engine::Vec4 quarter = start + (CharacterDamage::kPainColor - start) * 0.25f;
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(Colour(part)[k], quarter[k], 1e-4f);
  for (int i = 0; i < 2; ++i) {
    Frames(1, 0.125f);
    damage->FadePain();
  }
  EXPECT_LE(part->Pain, 0);
  EXPECT_EQ(Colour(part), start);
  // Repainted once more it stays as it is.
  Varnholt::Strideon::Gameplay::SetMaterialColor(part->Renderers.at(0).Renderer.Get(), 0, {0, 0, 1, 1});
  damage->FadePain();
  EXPECT_EQ(Colour(part), engine::Vec4(0, 0, 1, 1));
}

TEST_F(Damage, MaterialsBeyondTheStartingColoursAreLeftAsTheyAre) {
  BodyPart* part = Part("Spine");
  auto* mr = dynamic_cast<engine::MeshRenderer*>(part->Renderers.at(0).Renderer.Get());
  auto extra = std::make_shared<engine::Material>(*mr->SharedMaterials().at(0));
  extra->SetMainColor({0, 1, 0, 1});
  mr->SetSharedMaterials({mr->SharedMaterials().at(0), extra});
  part->Pain = 1;
  Frames(1, 0.1f);
  damage->FadePain();
  EXPECT_EQ(mr->Materials().at(1)->GetMainColor(), engine::Vec4(0, 1, 0, 1));
  EXPECT_GT(Colour(part).r, part->Renderers.at(0).StartingColors.at(0).r);
}

TEST_F(Damage, AMissingReferenceIsOneLoggedError) {
  struct Case {
    const char* missing;
    void (*clear)(Character&);
  };
  const Case cases[] = {
      {"Character", nullptr},
      {"BodyParts", [](Character& c) { c.BodyParts.Reset(); }},
      {"Health", [](Character& c) { c.Health.Reset(); }},
      {"Locomotion", [](Character& c) { c.Locomotion.Reset(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.missing);
    Character* puppet = SpawnPuppet();
    Arm(*puppet);
    auto* d = puppet->GetGameObject().AddComponent<CharacterDamage>();
    if (c.clear) {
      d->Character = puppet;
      c.clear(*puppet);
    }
    engine::LogCapture log;
    EXPECT_NO_THROW(d->OnStart());
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1);
    EXPECT_TRUE(log.Contains(c.missing));
    engine::DestroyImmediate(&puppet->GetGameObject());
  }
}

}  // namespace
}  // namespace loco_test
