#pragma once
// Debug shapes for inspection: lines, wire spheres and wire boxes, turned into
// segments and queued with the current drawing matrix for GizmoManager to draw.
#include <cstdint>

#include "engine/math/Math.h"

namespace Varnholt::Utils {

class DebugDraw {
 public:
  // Applied to every segment queued from now on. All zeros until a caller sets
  // it (nothing shows then): the identity for shapes in world coordinates, or a
  // transform that places a unit shape.
  static engine::Mat4 Matrix;

  static void DrawLine(const engine::Vec3& start, const engine::Vec3& end, const engine::Vec4& color);
  // Three circles of `diameter` around `center`, in the XY, YZ and XZ planes,
  // each of `segments` segments.
  static void DrawWireSphere(const engine::Vec3& center, float diameter, const engine::Vec4& color, int32_t segments);
  // The twelve edges of the axis-aligned box of `size` around `center`.
  static void DrawWireBox(const engine::Vec3& center, const engine::Vec3& size, const engine::Vec4& color);
};

}  // namespace Varnholt::Utils
