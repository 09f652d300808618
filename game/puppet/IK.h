#pragma once
// The goal of one limb: the effector the locomotion moves and the solver that reaches for it.
#include "engine/core/Object.h"
#include "engine/math/Math.h"
#include "engine/scene/Transform.h"
#include "game/puppet/FastIKFabrik.h"

namespace engine {
class FieldVisitor;
}

namespace Varnholt::Strideon::Physics {

struct IK {
  engine::Ref<engine::Transform> Effector;
  engine::Ref<Snippets::FastIKFabrik> Solver;

  // World position of the effector; a record without one is a scene error (engine::Error).
  engine::Vec3 TargetPosition() const;
  void SetTargetPosition(engine::Vec3 p);

  void Visit(engine::FieldVisitor& v);
};

}  // namespace Varnholt::Strideon::Physics
