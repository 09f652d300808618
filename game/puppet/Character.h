#pragma once
// The root of one puppet: ties its pose control, body-part set, locomotion, health,
// damage and dismemberment together for the task manager, the tasks, the cameras and the
// replays.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Physics {
class PuppetPoseControl;
class PuppetBodyParts;
}  // namespace Varnholt::Strideon::Physics

namespace Varnholt::Strideon::Resources::Scripts {
class CharacterHealth;
class CharacterDamage;
class CharacterDismemberment;
}  // namespace Varnholt::Strideon::Resources::Scripts

namespace Varnholt::Strideon::Gameplay {

class GameAgentLocomotion;

class Character : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Character")

  static constexpr float SizeScale = 0.6f;
  // Raised once for each character, just before its first frame update.
  static inline engine::Event<Character&> OnWrestlerSpawned;

  engine::Ref<Physics::PuppetPoseControl> PoseControl;
  engine::Ref<Physics::PuppetBodyParts> BodyParts;
  // The player's locomotion when this is the player's puppet.
  engine::Ref<GameAgentLocomotion> Locomotion;
  // The player's puppet's health, collision damage and dismemberment.
  engine::Ref<Resources::Scripts::CharacterHealth> Health;
  engine::Ref<Resources::Scripts::CharacterDamage> Damage;
  engine::Ref<Resources::Scripts::CharacterDismemberment> Dismemberment;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace Varnholt::Strideon::Gameplay
