#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <array>

#include <glm/geometric.hpp>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::draw_order {
namespace {

// Planes of a view-projection matrix (Gribb-Hartmann), as (normal, distance).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Visible(const std::array<glm::vec4, 6>& planes, const Bounds& b) {
  for (const auto& p : planes) {
    glm::vec3 n(p);
    float r = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w + r < 0) return false;
  }
  return true;
}

}  // namespace

CameraLists Build(const RenderScene& scene, const CameraView& camera, float aspect) {
  CameraLists out;
  const auto planes = FrustumPlanes(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
  std::vector<std::pair<float, const DrawItem*>> opaque, transparent;
  for (const DrawItem& item : scene.items) {
    if (!item.mesh || !item.material || item.layer < 0 || item.layer > 31) continue;
    if (!(camera.cullingMask & (1u << item.layer))) continue;
    Bounds world = item.mesh->GetBounds().Transformed(item.model);
    if (!Visible(planes, world)) continue;
    float dist = camera.orthographic ? glm::dot(world.center - camera.position, camera.Forward())
                                     : glm::length(world.center - camera.position);
    (item.material->IsTransparent() ? transparent : opaque).push_back({dist, &item});
  }
  std::stable_sort(opaque.begin(), opaque.end(), [](const auto& a, const auto& b) {
    const Material* ma = a.second->material;
    const Material* mb = b.second->material;
    if (ma->RenderQueue() != mb->RenderQueue()) return ma->RenderQueue() < mb->RenderQueue();
    if (ma->GetShader() != mb->GetShader()) return ma->GetShader().get() < mb->GetShader().get();
    if (ma != mb) return ma < mb;
    return a.first < b.first;
  });
  std::stable_sort(transparent.begin(), transparent.end(), [](const auto& a, const auto& b) {
    int qa = a.second->material->RenderQueue(), qb = b.second->material->RenderQueue();
    if (qa != qb) return qa < qb;
    return a.first > b.first;
  });
  for (auto& [d, i] : opaque) out.opaque.push_back(i);
  for (auto& [d, i] : transparent) out.transparent.push_back(i);
  return out;
}

std::vector<const CameraView*> SortCameras(std::vector<const CameraView*> cameras) {
  std::erase(cameras, nullptr);
  std::stable_sort(cameras.begin(), cameras.end(), [](const CameraView* a, const CameraView* b) {
    bool ta = a->target != nullptr, tb = b->target != nullptr;
    if (ta != tb) return ta;
    return a->depth < b->depth;
  });
  return cameras;
}

}  // namespace engine::draw_order
