/*
 * Maps points between world space and a camera's screen pixels. WorldToScreenPoint goes through
 * the view matrix, the projection and the viewport; ScreenPointToRay undoes the same chain, and
 * ScreenToWorldPoint walks along its ray. Both directions take the aspect from the same rounded
 * pixel size, so they agree.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine {

// At least one pixel each way, so the aspect px.x / px.y never divides by zero.
glm::ivec2 CameraView::PixelSize(glm::ivec2 t) const {
  return {std::max(1, static_cast<int>(std::lround(viewport.z * t.x))),
          std::max(1, static_cast<int>(std::lround(viewport.w * t.y)))};
}

glm::mat4 CameraView::ViewMatrix() const {
  glm::mat4 cameraToWorld = glm::translate(glm::mat4(1), position) * glm::mat4_cast(rotation);
  return glm::scale(glm::mat4(1), glm::vec3(1, 1, -1)) * glm::inverse(cameraToWorld);
}

glm::mat4 CameraView::ProjectionMatrix(float aspect) const {
  if (projection) return *projection;
  if (orthographic) {
    float h = orthographicSize, w = orthographicSize * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world, glm::ivec2 targetSize) const {
  glm::ivec2 px = PixelSize(targetSize);
  glm::vec4 eye = ViewMatrix() * glm::vec4(world, 1);
  glm::vec4 clip = ProjectionMatrix(float(px.x) / px.y) * eye;
  // Level with the eye, a perspective w is 0; dividing by 1 keeps the result finite. Behind it w
  // is negative and the point comes out mirrored, which only a negative z reveals.
  glm::vec2 ndc = glm::vec2(clip) / (clip.w != 0 ? clip.w : 1.0f);
  glm::vec2 origin(viewport.x * targetSize.x, viewport.y * targetSize.y);
  return {origin.x + (ndc.x * 0.5f + 0.5f) * px.x, origin.y + (ndc.y * 0.5f + 0.5f) * px.y, -eye.z};
}

glm::vec3 CameraView::ScreenToWorldPoint(const glm::vec3& screen, glm::ivec2 targetSize) const {
  Ray r = ScreenPointToRay(glm::vec2(screen), targetSize);
  // The ray's direction has unit length; step so the point lies at depth z.
  float along = glm::dot(r.direction, Forward());
  // The origin already lies on the near plane, so only the remaining depth is walked.
  if (orthographic) return r.origin + r.direction * (screen.z - nearClip);
  // At 60 degrees off the axis `along` is 0.5, so depth 10 takes 20 units.
  return position + r.direction * (screen.z / along);
}

Ray CameraView::ScreenPointToRay(const glm::vec2& screen, glm::ivec2 targetSize) const {
  glm::ivec2 px = PixelSize(targetSize);
  glm::vec2 origin(viewport.x * targetSize.x, viewport.y * targetSize.y);
  glm::vec2 ndc = (screen - origin) / glm::vec2(px) * 2.0f - 1.0f;
  glm::mat4 inv = glm::inverse(ProjectionMatrix(float(px.x) / px.y) * ViewMatrix());
  glm::vec4 n = inv * glm::vec4(ndc, -1, 1);
  glm::vec4 f = inv * glm::vec4(ndc, 1, 1);
  glm::vec3 nearP = glm::vec3(n) / n.w, farP = glm::vec3(f) / f.w;
  return {nearP, glm::normalize(farP - nearP)};
}

}  // namespace engine
