#pragma once
#include <vector>

#include "engine/render/CameraView.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderScene.h"

namespace engine::draw_order {

// The items one camera draws: those on a layer in its culling mask whose
// bounds touch its view, opaque ones grouped by queue, shader and material
// (then near to far), transparent ones (queue from 3000) by queue, then far
// to near.
struct CameraLists {
  std::vector<const DrawItem*> opaque;
  std::vector<const DrawItem*> transparent;
};
CameraLists Build(const RenderScene& scene, const CameraView& camera, float aspect);
// The same into `out`, whose storage is kept (a renderer reuses it every frame).
void Build(const RenderScene& scene, const CameraView& camera, float aspect, CameraLists& out);

// The pixels of a target of `targetSize` that `camera` can draw on in `scene`: the bounds of
// the items it draws projected, clipped to its viewport (empty when it draws none). The
// whole viewport where a bound reaches behind the camera's eye, or when the camera
// draws lines or interface, whose extent the bounds do not tell.
PixelRect CoveredRect(const RenderScene& scene, const CameraView& camera, glm::ivec2 targetSize);

// The order cameras draw in: those with a render-texture target first, then
// those on the screen, each group by depth (ties keep the given order).
std::vector<const CameraView*> SortCameras(std::vector<const CameraView*> cameras);
// The same in place.
void SortCamerasInPlace(std::vector<const CameraView*>& cameras);

}  // namespace engine::draw_order
