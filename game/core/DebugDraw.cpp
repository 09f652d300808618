/*
 * Breaks debug shapes into line segments and queues each with the Matrix in force at that moment.
 * Spheres and boxes both go through DrawLine, so the matrix is attached in one place, and nothing
 * is queued while GizmoManager::Show is off. Callers set Matrix before drawing.
 */
#include "game/core/DebugDraw.h"

#include <cmath>

#include "game/core/GizmoManager.h"

namespace Varnholt::Utils {

using engine::Vec3;
using engine::Vec4;

engine::Mat4 DebugDraw::Matrix{0.0f};

void DebugDraw::DrawLine(const Vec3& start, const Vec3& end, const Vec4& color) {
  if (!GizmoManager::Show) return;
  GizmoManager::GizmoLine line;
  line.Start = start;
  line.End = end;
  line.Color = color;
  line.Matrix = Matrix;
  GizmoManager::Queue(line);
}

void DebugDraw::DrawWireSphere(const Vec3& center, float diameter, const Vec4& color, int32_t segments) {
  // Show is tested here as well to spare the trigonometry, and the segment check keeps the
  // division below from meeting zero.
  if (!GizmoManager::Show || segments <= 0) return;
  // 0.017453292 is pi / 180: 8 segments give 45 degrees, about 0.785 radians.
  const float step = (360.0f / static_cast<float>(segments)) * 0.017453292f;
  const float r = diameter * 0.5f;
  for (int32_t i = 0; i < segments; ++i) {
    const float a = step * static_cast<float>(i);
    // For the last segment this is a full turn, which closes the circle.
    const float b = step * static_cast<float>(i + 1);
    const float ca = std::cos(a) * r, sa = std::sin(a) * r;
    const float cb = std::cos(b) * r, sb = std::sin(b) * r;
    DrawLine(center + Vec3(ca, sa, 0.0f), center + Vec3(cb, sb, 0.0f), color);
    DrawLine(center + Vec3(0.0f, sa, ca), center + Vec3(0.0f, sb, cb), color);
    DrawLine(center + Vec3(sa, 0.0f, ca), center + Vec3(sb, 0.0f, cb), color);
  }
}

void DebugDraw::DrawWireBox(const Vec3& center, const Vec3& size, const Vec4& color) {
  if (!GizmoManager::Show) return;
  // A size of 2 around 0 spans -1 to 1; a negative size only swaps the corners.
  const Vec3 h = size * 0.5f;
  const float x0 = center.x - h.x, x1 = center.x + h.x;
  const float y0 = center.y - h.y, y1 = center.y + h.y;
  const float z0 = center.z - h.z, z1 = center.z + h.z;
  // Bottom face (z0), top face (z1), then the four edges between them.
  DrawLine({x0, y0, z0}, {x1, y0, z0}, color);
  DrawLine({x1, y0, z0}, {x1, y1, z0}, color);
  DrawLine({x1, y1, z0}, {x0, y1, z0}, color);
  DrawLine({x0, y1, z0}, {x0, y0, z0}, color);
  DrawLine({x0, y0, z1}, {x1, y0, z1}, color);
  DrawLine({x1, y0, z1}, {x1, y1, z1}, color);
  DrawLine({x1, y1, z1}, {x0, y1, z1}, color);
  DrawLine({x0, y1, z1}, {x0, y0, z1}, color);
  DrawLine({x0, y0, z0}, {x0, y0, z1}, color);
  DrawLine({x1, y0, z0}, {x1, y0, z1}, color);
  DrawLine({x1, y1, z0}, {x1, y1, z1}, color);
  DrawLine({x0, y1, z0}, {x0, y1, z1}, color);
}

}  // namespace Varnholt::Utils
