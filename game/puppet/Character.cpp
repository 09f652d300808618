/*
 * Stores the puppet's references and announces the character from Start through a static event, so
 * a listener must subscribe before that to hear of it.
 */
#include "game/puppet/Character.h"

#include "engine/serial/FieldVisitor.h"
#include "game/puppet/CharacterDamage.h"
#include "game/puppet/CharacterDismemberment.h"
#include "game/puppet/CharacterHealth.h"
#include "game/puppet/GameAgentLocomotion.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetPoseControl.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Character, "Character");

namespace Varnholt::Strideon::Gameplay {

void Character::Visit(engine::FieldVisitor& v) {
  v.Field("PoseControl", PoseControl);
  v.Field("BodyParts", BodyParts);
  v.Field("Locomotion", Locomotion);
  v.Field("Health", Health);
  v.Field("Damage", Damage);
  v.Field("Dismemberment", Dismemberment);
}

// The event is shared by all characters; handlers tell them apart by the argument.
void Character::Start() { OnWrestlerSpawned.Raise(*this); }

}  // namespace Varnholt::Strideon::Gameplay
