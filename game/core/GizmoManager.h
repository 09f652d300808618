#pragma once
// Draws the debug lines that DebugDraw queues over the picture of the camera it
// sits on, each time that camera renders, then empties the queue. `Show`
// switches all debug drawing off.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class Camera;
}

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

  // Hands every queued line to `sink` in queue order, then empties the queue.
  void DrawQueued(const LineSink& sink);

  // The material the lines are drawn with, made on first use: the built-in
  // "Hidden/Internal-Colored" with the colour blended as src * (1 - dst),
  // no culling, no depth test and no depth writes, so lines show through all
  // geometry.
  const std::shared_ptr<engine::Material>& LineMaterial();

 private:
  static void DropStale();
  // Before the carrying camera draws: the queued lines go to it, drawn over
  // its picture of the scene.
  void OnCameraPreRender(engine::Camera& camera);

  std::shared_ptr<engine::Material> mat;
};

}  // namespace Varnholt::Utils
