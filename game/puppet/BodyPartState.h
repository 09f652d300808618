#pragma once
// A body part's rigid-body state at one moment: the walkers' snapshot of the start
// pose, one entry per part.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "game/puppet/BodyPart.h"

namespace Varnholt::Strideon::Gameplay {

struct BodyPartState {
  engine::Ref<Physics::BodyPart> Part;
  engine::Vec3 Position{0.0f};
  engine::Quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};
  engine::Vec3 Velocity{0.0f};
  engine::Vec3 AngularVelocity{0.0f};

  // Reads position, rotation, velocity and angular velocity of the part's rigid body
  // (engine::Error when the part has none).
  static BodyPartState Of(Physics::BodyPart& part);
  // Puts the part's body, its pose target and its transform back in this state; a part
  // gone since does nothing.
  void Restore() const;
};

}  // namespace Varnholt::Strideon::Gameplay
