#pragma once
// The root of one puppet: ties its pose control and body-part set together for the
// task manager, the tasks, the cameras and the replays.
#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Physics {
class PuppetPoseControl;
class PuppetBodyParts;
}  // namespace Varnholt::Strideon::Physics

namespace Varnholt::Strideon::Gameplay {

class Character : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Character")

  static constexpr float SizeScale = 0.6f;
  // Raised once for each character, just before its first frame update.
  static inline engine::Event<Character&> OnWrestlerSpawned;

  engine::Ref<Physics::PuppetPoseControl> PoseControl;
  engine::Ref<Physics::PuppetBodyParts> BodyParts;

  void Visit(engine::FieldVisitor& v) override;
  void Start() override;
};

}  // namespace Varnholt::Strideon::Gameplay
