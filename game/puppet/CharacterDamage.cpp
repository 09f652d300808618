/*
 * Turns contacts into pain and lost health. OnStart hooks the parts' contact events and the
 * locomotion's fall; from then on OnPartCollision raises a part's Pain and lowers the shared
 * health, while FadePain, run by the clock while the component is enabled, lowers Pain again and
 * paints it. Health that runs out makes the locomotion fail, and a fall from any cause comes back
 * through KillOnFall, so both routes end at health 0.
 */
#include "game/puppet/CharacterDamage.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/time/Time.h"
#include "game/core/Clock.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/CharacterHealth.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetColors.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::CharacterDamage, "CharacterDamage");

namespace Varnholt::Strideon::Resources::Scripts {

using Physics::BodyPart;
using Systems::Clock;

namespace {
// Linear mix: t = 0 gives `from`, t = 1 gives `to`. White toward red at 0.25 gives (1, 0.75, 0.75,
// 1).
engine::Vec4 Blend(const engine::Vec4& from, const engine::Vec4& to, float t) { return from + (to - from) * t; }
}  // namespace

void CharacterDamage::Visit(engine::FieldVisitor& v) {
  v.Field("Character", Character);
  v.Field("DamageMultiplier", DamageMultiplier);
}

void CharacterDamage::OnEnable() { Clock::OnUpdate.Add(this, &CharacterDamage::FadePain); }
void CharacterDamage::OnDisable() { Clock::OnUpdate.Remove(this, &CharacterDamage::FadePain); }

void CharacterDamage::OnStart() {
  Gameplay::Character* c = Character.Get();
  const char* missing = !c                   ? "Character"
                        : !c->BodyParts      ? "Character.BodyParts"
                        : !c->Health         ? "Character.Health"
                        : !c->Locomotion     ? "Character.Locomotion"
                                             : nullptr;
  // The first missing link is reported and nothing is subscribed, so the subscriptions below can
  // dereference these references unchecked.
  if (missing) {
    engine::Log::Error("CharacterDamage on '" + GetGameObject().Name() + "': no " + missing +
                       "; the puppet takes no damage");
    return;
  }
  for (auto& ref : c->BodyParts->BodyParts)
    if (BodyPart* part = ref.Get()) part->OnCollisionEntered.Add(this, &CharacterDamage::OnPartCollision);
  c->Locomotion->OnFell.Add(this, &CharacterDamage::KillOnFall);
}

void CharacterDamage::OnPartCollision(const engine::Collision& collision, BodyPart& part) {
  Gameplay::Character* self = Character.Get();
  CharacterHealth* health = self ? self->Health.Get() : nullptr;
  if (!health) return;
  // An exact comparison is enough because running out of health stores a literal 0.
  if (health->Health() == 0) return;
  const float speed = glm::length(collision.relativeVelocity);
  // Pain is added before the owner checks below, so contacts with the puppet's own parts hurt
  // without costing health. Speed 20 at sensitivity 0.5 adds 20 * 0.5 * 0.01 = 0.1.
  part.Pain = std::clamp(part.Pain + speed * part.DamageSensitivity * 0.01f, 0.0f, 1.0f);

  float damage;
  engine::Collider* other = collision.collider.Get();
  BodyPart* otherPart = other ? other->GetGameObject().GetComponent<BodyPart>() : nullptr;
  if (otherPart) {
    Gameplay::Character* owner = otherPart->Owner.Get();
    if (!owner) {
      // One flag serves the whole component, so only the first ownerless part met is named in the
      // log.
      if (!warnedOwnerless_) {
        engine::Log::Warning("CharacterDamage: the body part '" + otherPart->Name +
                             "' has no owner; its hits cost no health");
        warnedOwnerless_ = true;
      }
      return;
    }
    if (owner == self) return;
    if (CharacterHealth* theirs = owner->Health.Get(); theirs && theirs->Health() <= 0) return;
    // A less sensitive striking part does more harm. With multiplier 0.1, own sensitivity 0.5 and
    // speed 20, a striker of sensitivity 0.2 costs 0.8 * 0.1 * 0.5 * 400 = 16; one of sensitivity
    // 1 costs nothing.
    damage = (1.0f - otherPart->DamageSensitivity) * DamageMultiplier * part.DamageSensitivity * speed * speed;
  } else {
    // The same hit against the world costs 0.1 * 0.5 * 400 * 0.25 = 5.
    damage = DamageMultiplier * part.DamageSensitivity * speed * speed * 0.25f;
  }
  // Listeners see the raw result first: from health 5, a hit of 16 reports -11 and then the 0 set
  // below.
  health->SetHealth(health->Health() - damage);
  // Exactly 0 fails as below 0 does: a puppet left at 0 unfailed would ignore every later hit.
  if (health->Health() <= 0) {
    if (self->Locomotion) self->Locomotion->Fail();
    health->SetHealth(0);
  }
}

void CharacterDamage::FadePain() {
  Gameplay::Character* c = Character.Get();
  if (!c || !c->BodyParts) return;
  const float dt = engine::Time::DeltaTime();
  for (auto& ref : c->BodyParts->BodyParts) {
    BodyPart* part = ref.Get();
    // Parts without pain are skipped, so their materials are not rewritten every frame.
    if (!part || !(part->Pain > 0)) continue;
    part->Pain -= dt;
    const float t = std::clamp(part->Pain, 0.0f, 1.0f);
    for (const BodyPart::Visual& visual : part->Renderers) {
      engine::Component* renderer = visual.Renderer.Get();
      // The smaller count keeps k valid for both the renderer's slots and the stored colours.
      const int slots = std::min(Gameplay::MaterialCount(renderer), static_cast<int>(visual.StartingColors.size()));
      for (int k = 0; k < slots; ++k) {
        const engine::Vec4& start = visual.StartingColors[static_cast<size_t>(k)];
        // On the frame where pain runs out the exact starting colour is written; later frames skip
        // the part, so no tint may be left behind.
        Gameplay::SetMaterialColor(renderer, k, part->Pain > 0 ? Blend(start, kPainColor, t) : start);
      }
    }
  }
}

void CharacterDamage::KillOnFall(Gameplay::GameAgentLocomotion&) {
  if (Gameplay::Character* c = Character.Get())
    if (CharacterHealth* h = c->Health.Get()) h->SetHealth(0);
}

void CharacterDamage::ClearPain() {
  Gameplay::Character* c = Character.Get();
  if (!c || !c->BodyParts) return;
  for (auto& ref : c->BodyParts->BodyParts) {
    BodyPart* part = ref.Get();
    if (!part) continue;
    // FadePain ignores parts at zero pain, so the colours have to be restored here as well.
    part->Pain = 0;
    for (const BodyPart::Visual& visual : part->Renderers) {
      engine::Component* renderer = visual.Renderer.Get();
      const int slots = std::min(Gameplay::MaterialCount(renderer), static_cast<int>(visual.StartingColors.size()));
      for (int k = 0; k < slots; ++k)
        Gameplay::SetMaterialColor(renderer, k, visual.StartingColors[static_cast<size_t>(k)]);
    }
  }
}

}  // namespace Varnholt::Strideon::Resources::Scripts
