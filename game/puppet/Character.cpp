#include "game/puppet/Character.h"

#include "engine/serial/FieldVisitor.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/PuppetPoseControl.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Character, "Character");

namespace Varnholt::Strideon::Gameplay {

void Character::Visit(engine::FieldVisitor& v) {
  v.Field("PoseControl", PoseControl);
  v.Field("BodyParts", BodyParts);
}

void Character::Start() { OnWrestlerSpawned.Raise(*this); }

}  // namespace Varnholt::Strideon::Gameplay
