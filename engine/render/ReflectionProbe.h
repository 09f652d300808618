#pragma once
// A reflection probe: a cube map of the scene as seen from its object's position, made only
// when RenderProbe() asks for it (the render system has the renderer draw the six 90-degree
// views of the opaque renderers before its next frame, then the mip levels). Size is the box
// around the probe, in world metres, whose renderers it serves: a renderer takes the nearest
// enabled probe whose box holds the renderer's centre, and a material with "_Reflectivity"
// above 0 shows the probe's cube map along the reflected view ray. One probe per renderer:
// no blending between probes, no box projection. Resolution is the cube face's side in pixels.
// Each request is counted, so a renderer without a screen (or a test) can see them.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

class ReflectionProbe : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("ReflectionProbe")
  Vec3 Size{10.0f};
  int Resolution = 128;

  // Asks for the cube map to be made again from where the probe stands now.
  void RenderProbe();
  // Requests so far; whether one waits for the renderer.
  uint64_t RenderRequests() const { return requests_; }
  bool Pending() const { return pending_; }
  // The renderer has made the cube map asked for.
  void MarkRendered() {
    pending_ = false;
    rendered_ = true;
  }
  // Whether the cube map holds a picture yet (a renderer samples it only then).
  bool Rendered() const { return rendered_; }
  // The cube map, at Resolution pixels a face (made on first use).
  CubeRenderTexture& Cubemap();
  // The cube map once rendered, else null.
  const CubeRenderTexture* RenderedCubemap() const { return rendered_ ? cubemap_.get() : nullptr; }
  // The position the last request was made from.
  Vec3 RequestedPosition() const { return requestedAt_; }

  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  // Enabled probes, in the order they were enabled.
  static const std::vector<ReflectionProbe*>& AllProbes();
  // The probe serving a renderer centred at `p`: the nearest enabled one whose box holds p.
  static ReflectionProbe* ProbeFor(Vec3 p);

 private:
  uint64_t requests_ = 0;
  bool pending_ = false;
  bool rendered_ = false;
  Vec3 requestedAt_{0.0f};
  std::shared_ptr<CubeRenderTexture> cubemap_;
};

}  // namespace engine
