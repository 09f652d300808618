#pragma once
// Impacts hurt the puppet. A body part that starts touching something gains pain with the
// contact's speed (its materials blend toward red and fade back at one unit of pain per
// second of frame time) and costs the puppet health with the square of that speed, scaled
// by the part's sensitivity: a quarter of it against the world, (1 - the other part's
// sensitivity) of it against another puppet's part, nothing against its own parts or a
// puppet whose health is gone. Health at or below 0 fails the puppet and is then set to
// 0; a puppet at health 0 takes no more pain or damage. Every fail of the puppet (its
// OnFell) leaves health at 0.
//
// A part that hits without an owner raises pain and costs nothing (logged once). A
// visual with more material slots than starting colours leaves the extra slots alone.
#include "engine/core/Object.h"
#include "engine/physics/Collision.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "game/core/IOnStart.h"

namespace Varnholt::Strideon::Gameplay {
class Character;
class GameAgentLocomotion;
}  // namespace Varnholt::Strideon::Gameplay
namespace Varnholt::Strideon::Physics {
class BodyPart;
}

namespace Varnholt::Strideon::Resources::Scripts {

class CharacterDamage : public engine::Component, public SceneManagement::IOnStart {
 public:
  STRIDEON_COMPONENT_TYPE("CharacterDamage")
  static constexpr engine::Vec4 kPainColor{1, 0, 0, 1};

  engine::Ref<Gameplay::Character> Character;
  float DamageMultiplier = 0.1f;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  // Subscribes to every part's contacts and to the locomotion's fall.
  void OnStart() override;

  void OnPartCollision(const engine::Collision& collision, Physics::BodyPart& part);
  // Per frame: pain fades by the frame time and the tint follows it.
  void FadePain();
  void KillOnFall(Gameplay::GameAgentLocomotion& locomotion);
  // No pain on any part; every visual back to its starting colours.
  void ClearPain();

 private:
  bool warnedOwnerless_ = false;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
