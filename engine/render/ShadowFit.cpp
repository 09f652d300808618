#include "engine/render/ShadowFit.h"

#include <algorithm>
#include <cmath>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace engine::shadow_fit {

Result Fit(const glm::vec3& lightDirection, const CameraView& camera, float aspect, float distance,
           const Bounds& casters, int resolution) {
  glm::vec3 dir = glm::length(lightDirection) > 0 ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
  const float nearD = camera.nearClip;
  const float farD = std::max(std::min(camera.farClip, distance), nearD + 0.01f);

  // Sphere around the frustum slice [near, far].
  glm::vec3 fwd = camera.Forward();
  glm::vec3 center;
  float radius;
  if (camera.orthographic) {
    float h = camera.orthographicSize, w = h * aspect, half = (farD - nearD) * 0.5f;
    center = camera.position + fwd * (nearD + half);
    radius = std::sqrt(w * w + h * h + half * half);
  } else {
    float t = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    float k2 = t * t * (1 + aspect * aspect);  // squared half-diagonal per metre of depth
    // The centre on the axis at depth z equidistant from the near and far corners.
    float z = std::clamp((farD * farD - nearD * nearD) * (1 + k2) / (2 * (farD - nearD)), nearD, farD);
    center = camera.position + fwd * z;
    float dz = farD - z;
    radius = std::sqrt(dz * dz + farD * farD * k2);
  }
  radius = std::max(radius, 0.01f);

  glm::vec3 up = std::abs(dir.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
  glm::mat4 lightView = glm::lookAt(glm::vec3(0), dir, up);

  // Snap the centre to whole texels in light space.
  glm::vec3 c = glm::vec3(lightView * glm::vec4(center, 1));
  const float texel = 2 * radius / std::max(resolution, 1);
  c.x = std::floor(c.x / texel) * texel;
  c.y = std::floor(c.y / texel) * texel;

  // Depth along the light is -z in this view; keep the sphere and every caster.
  float dNear = -c.z - radius, dFar = -c.z + radius;
  if (casters.extents != glm::vec3(0) || casters.center != glm::vec3(0)) {
    for (int i = 0; i < 8; ++i) {
      glm::vec3 corner = casters.center + casters.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
      float d = -(lightView * glm::vec4(corner, 1)).z;
      dNear = std::min(dNear, d);
    }
  }
  dNear -= 0.5f;
  glm::mat4 proj = glm::ortho(c.x - radius, c.x + radius, c.y - radius, c.y + radius, dNear, dFar);

  Result r;
  r.worldToClip = proj * lightView;
  glm::mat4 bias = glm::translate(glm::mat4(1), glm::vec3(0.5f)) * glm::scale(glm::mat4(1), glm::vec3(0.5f));
  r.worldToTexture = bias * r.worldToClip;
  r.texelSize = texel;
  return r;
}

}  // namespace engine::shadow_fit
