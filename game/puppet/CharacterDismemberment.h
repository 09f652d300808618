#pragma once
// A broken joint's aftermath: the "Dismember" sound (not again while it still plays) and
// blood from the stump for the part whose joint broke; the parts that came off below it
// get neither. A severed "Head" (exact name) fails the puppet.
#include "engine/core/Object.h"
#include "engine/math/Random.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/core/IOnStart.h"

namespace Varnholt::Strideon::Gameplay {
class Character;
}
namespace Varnholt::Strideon::Physics {
class BodyPart;
}

namespace Varnholt::Strideon::Resources::Scripts {

class CharacterDismemberment : public engine::Component, public SceneManagement::IOnStart {
 public:
  STRIDEON_COMPONENT_TYPE("CharacterDismemberment")

  engine::Ref<Gameplay::Character> Character;

  void Visit(engine::FieldVisitor& v) override;
  // Subscribes to every part's cut and sever events.
  void OnStart() override;

  void OnPartCut(float breakForce, Physics::BodyPart& part);
  void OnPartSevered(Physics::BodyPart& part);
  // The sound, then the bleeding at the part.
  void StartBlood(Physics::BodyPart& part);

 private:
  engine::Random random_{0x5eed};
};

}  // namespace Varnholt::Strideon::Resources::Scripts
