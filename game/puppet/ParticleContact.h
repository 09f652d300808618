#pragma once
// One resolved pair of touching fluid particles: what each of the two gets added to its
// position and velocity.
#include <cstdint>

#include "engine/math/Math.h"

namespace Varnholt::Strideon::Resources::Scripts {

struct ParticleContact {
  int32_t IndexA = 0;
  engine::Vec3 PositionDeltaA{0};
  engine::Vec3 VelocityDeltaA{0};
  int32_t IndexB = 0;
  engine::Vec3 PositionDeltaB{0};
  engine::Vec3 VelocityDeltaB{0};
};

}  // namespace Varnholt::Strideon::Resources::Scripts
