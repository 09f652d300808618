#pragma once
// The box a task's attempt must stay in, in the task object's own frame: a centre of mass
// outside it terminates an active attempt. A box of zero size is none.
#include <cmath>

#include "engine/math/Math.h"
#include "engine/serial/FieldVisitor.h"

namespace Varnholt::Strideon::Resources::Tasks {

struct TaskBounds {
  engine::Vec3 Center{0.0f};
  engine::Vec3 Size{0.0f};

  bool Defined() const { return Size.x > 0.0f && Size.y > 0.0f && Size.z > 0.0f; }
  // Inside or on the faces; a point that is not finite is outside.
  bool Contains(engine::Vec3 p) const {
    engine::Vec3 d = glm::abs(p - Center) * 2.0f;
    return d.x <= Size.x && d.y <= Size.y && d.z <= Size.z;
  }
  void Visit(engine::FieldVisitor& v) {
    v.Field("Center", Center);
    v.Field("Size", Size);
  }
};

}  // namespace Varnholt::Strideon::Resources::Tasks
