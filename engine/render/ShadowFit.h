#pragma once
#include <glm/mat4x4.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/CameraView.h"

namespace engine::shadow_fit {

struct Result {
  glm::mat4 worldToClip{1};     // for drawing the shadow map
  glm::mat4 worldToTexture{1};  // for sampling it: x, y, depth in 0..1
  float texelSize = 0;          // metres covered by one shadow-map texel
};

// A directional light's orthographic view around the part of a camera's view
// up to `distance` (a sphere around that frustum slice, so turning the
// camera does not change the size), pulled back toward the light far enough
// to take in every caster in `casters`, and moved in whole texels so that
// shadow edges stay still while the camera moves.
Result Fit(const glm::vec3& lightDirection, const CameraView& camera, float aspect, float distance,
           const Bounds& casters, int resolution);

}  // namespace engine::shadow_fit
