#pragma once
// Draws the debug lines that DebugDraw queues, after the camera it sits on has
// rendered, then empties the queue. `Show` switches all debug drawing off.
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Utils {

class GizmoManager : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("GizmoManager")

  // One queued segment: its ends in the space that Matrix maps to the world,
  // its colour (red, green, blue, alpha) and the drawing matrix current when it
  // was queued.
  struct GizmoLine {
    engine::Vec3 Start{0.0f};
    engine::Vec3 End{0.0f};
    engine::Vec4 Color{0.0f};
    engine::Mat4 Matrix{0.0f};
    int64_t frame = 0;  // the frame in which it was queued
  };

  // Receives one segment to draw: model matrix, ends and colour.
  using LineSink = std::function<void(const engine::Mat4& model, const engine::Vec3& start,
                                      const engine::Vec3& end, const engine::Vec4& color)>;

  static bool Show;

  // The queue. Lines that no camera with a GizmoManager can draw do not pile
  // up: with no GizmoManager enabled, lines of earlier frames are dropped, and
  // lines older than the previous frame are dropped in any case.
  static const std::vector<GizmoLine>& Lines();
  static void Queue(const GizmoLine& line);
  static void ClearLines();
  // Enabled GizmoManager components.
  static int LiveCount();

  void OnEnable() override;
  void OnDisable() override;

  // Called once the carrying camera has rendered: hands every queued line to
  // `sink` in queue order, then empties the queue. The lines are meant to be
  // drawn with the colour blended as src * (1 - dst) + dst * 0, no culling, no
  // depth test and no depth writes, so they show through all geometry.
  void DrawQueued(const LineSink& sink);

 private:
  static void DropStale();
};

}  // namespace Varnholt::Utils
