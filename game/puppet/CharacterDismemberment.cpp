/*
 * Listens to two events of each part. OnCut comes only from the part whose joint broke and starts
 * the sound and the blood; OnSever comes from every part that falls off with it and is used only
 * to notice the head.
 */
#include "game/puppet/CharacterDismemberment.h"

#include "engine/core/Log.h"
#include "engine/serial/FieldVisitor.h"
#include "game/core/AudioManager.h"
#include "game/puppet/BloodManager.h"
#include "game/puppet/BodyPart.h"
#include "game/puppet/Character.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::CharacterDismemberment, "CharacterDismemberment");

namespace Varnholt::Strideon::Resources::Scripts {

using Physics::BodyPart;

void CharacterDismemberment::Visit(engine::FieldVisitor& v) { v.Field("Character", Character); }

void CharacterDismemberment::OnStart() {
  Gameplay::Character* c = Character.Get();
  // Without the part set nothing is subscribed, so a severed head does not fail the puppet either.
  if (!c || !c->BodyParts) {
    engine::Log::Error("CharacterDismemberment on '" + GetGameObject().Name() + "': no " +
                       (c ? "Character.BodyParts" : "Character") + "; cuts neither sound nor bleed");
    return;
  }
  for (auto& ref : c->BodyParts->BodyParts) {
    BodyPart* part = ref.Get();
    if (!part) continue;
    part->OnCut.Add(this, &CharacterDismemberment::OnPartCut);
    part->OnSever.Add(this, &CharacterDismemberment::OnPartSevered);
  }
}

void CharacterDismemberment::OnPartCut(float, BodyPart& part) { StartBlood(part); }

void CharacterDismemberment::StartBlood(BodyPart& part) {
  // A slightly varied pitch, 0.9 to 1.0, keeps repeated cuts from sounding identical.
  const float pitch = random_.Range(0.9f, 1.0f);
  try {
    Systems::AudioManager::PlayAudioEffect("Dismember", true, true, 1.0f, pitch);
  } catch (const std::exception& e) {
    // A scene without the sound still bleeds.
    engine::Log::Exception(e);
  }
  BloodManager::StartBlood(part);
}

void CharacterDismemberment::OnPartSevered(BodyPart& part) {
  // Sever reaches the whole subtree, so breaking a joint further up the chain that carries the
  // head ends here too.
  if (part.Name != "Head") return;
  Gameplay::Character* c = Character.Get();
  if (c && c->Locomotion) c->Locomotion->Fail();
  else engine::Log::Error("CharacterDismemberment: the head came off a puppet without locomotion; it cannot fail");
}

}  // namespace Varnholt::Strideon::Resources::Scripts
