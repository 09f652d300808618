#pragma once
// A set of world axes as three bits, masking the puppet's centre of mass: the axes
// outside the set read as 0.
#include "engine/math/Math.h"

namespace Varnholt::Strideon::Resources::Tasks {

struct AxisMask {
  static constexpr int None = 0;
  static constexpr int X = 1;
  static constexpr int Y = 2;
  static constexpr int Z = 4;

  static engine::Vec3 Apply(int mask, engine::Vec3 p) {
    return engine::Vec3((mask & X) ? p.x : 0.0f, (mask & Y) ? p.y : 0.0f, (mask & Z) ? p.z : 0.0f);
  }
};

}  // namespace Varnholt::Strideon::Resources::Tasks
