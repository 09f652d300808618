/*
 * Decides what a camera draws, in which order, and which pixels that can touch. Build and
 * CoveredRect share one culling test, Draws, so the rectangle accounts for the same items as the
 * lists. Build then sorts the survivors by keys of distance and item pointer, while CoveredRect
 * projects their bounding boxes. The camera sort is separate and needs no scene.
 */
#include "engine/render/DrawOrder.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/geometric.hpp>

#include "engine/core/ScratchVectors.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine::draw_order {
namespace {

// Planes of a view-projection matrix (Gribb-Hartmann), as (normal, distance).
std::array<glm::vec4, 6> FrustumPlanes(const glm::mat4& m) {
  // glm indexes column first, so m[0][0], m[1][0], m[2][0], m[3][0] is a row.
  glm::vec4 r0(m[0][0], m[1][0], m[2][0], m[3][0]);
  glm::vec4 r1(m[0][1], m[1][1], m[2][1], m[3][1]);
  glm::vec4 r2(m[0][2], m[1][2], m[2][2], m[3][2]);
  glm::vec4 r3(m[0][3], m[1][3], m[2][3], m[3][3]);
  // Inside the view -w <= x <= w, so r3 + r0 and r3 - r0 are both non-negative there; y and z
  // likewise. The normals point inwards and are not unit length, which is enough for a test of
  // sign.
  return {r3 + r0, r3 - r0, r3 + r1, r3 - r1, r3 + r2, r3 - r2};
}

bool Visible(const std::array<glm::vec4, 6>& planes, const Bounds& b) {
  for (const auto& p : planes) {
    glm::vec3 n(p);
    // The box's reach along the normal. With normal (1, 0, 0) and distance 5, a centre at x = -7
    // gives -2: extent 1 leaves -1 and is culled, extent 3 gives 1 and stays. A box outside the
    // view near a corner may still pass, which costs a draw but loses nothing.
    float r = glm::dot(b.extents, glm::abs(n));
    if (glm::dot(n, b.center) + p.w + r < 0) return false;
  }
  return true;
}

// Whether `camera` draws `item`, and then its bounds in the world.
bool Draws(const CameraView& camera, const std::array<glm::vec4, 6>& planes, const DrawItem& item, Bounds& world) {
  // The layer range is checked before the shift below, which is undefined for 32 or more. `world`
  // is written only once the layer and mask tests pass.
  if (!item.mesh || !item.material || item.layer < 0 || item.layer > 31) return false;
  if (!(camera.cullingMask & (1u << item.layer))) return false;
  world = item.mesh->GetBounds().Transformed(item.model);
  return Visible(planes, world);
}

}  // namespace

CameraLists Build(const RenderScene& scene, const CameraView& camera, float aspect) {
  CameraLists out;
  Build(scene, camera, aspect, out);
  return out;
}

void Build(const RenderScene& scene, const CameraView& camera, float aspect, CameraLists& out) {
  out.opaque.clear();
  out.transparent.clear();
  const auto planes = FrustumPlanes(camera.ProjectionMatrix(aspect) * camera.ViewMatrix());
  using Keyed = std::pair<float, const DrawItem*>;
  static ScratchVectors<Keyed> pool;
  ScratchVectors<Keyed>::Loan opaqueLoan(pool), transparentLoan(pool);
  std::vector<Keyed>& opaque = *opaqueLoan;
  std::vector<Keyed>& transparent = *transparentLoan;
  for (const DrawItem& item : scene.items) {
    Bounds world;
    if (!Draws(camera, planes, item, world)) continue;
    // Orthographic rays are parallel, so depth along the view axis orders items; in perspective it
    // is the distance from the eye to the centre of the bounds.
    float dist = camera.orthographic ? glm::dot(world.center - camera.position, camera.Forward())
                                     : glm::length(world.center - camera.position);
    (item.material->IsTransparent() ? transparent : opaque).push_back({dist, &item});
  }
  // Ties keep the scene's order: items lie in one array, so their addresses
  // rank them (a stable sort without the stable sort's buffer).
  std::sort(opaque.begin(), opaque.end(), [](const Keyed& a, const Keyed& b) {
    const Material* ma = a.second->material;
    const Material* mb = b.second->material;
    if (ma->RenderQueue() != mb->RenderQueue()) return ma->RenderQueue() < mb->RenderQueue();
    // Shader and material compare by address: the order among them is arbitrary, but equal ones
    // end up adjacent, which saves state changes.
    if (ma->GetShader() != mb->GetShader()) return ma->GetShader().get() < mb->GetShader().get();
    if (ma != mb) return ma < mb;
    if (a.first != b.first) return a.first < b.first;
    return a.second < b.second;
  });
  std::sort(transparent.begin(), transparent.end(), [](const Keyed& a, const Keyed& b) {
    int qa = a.second->material->RenderQueue(), qb = b.second->material->RenderQueue();
    if (qa != qb) return qa < qb;
    // Farther first, so nearer surfaces blend over them. Material is no key here, as grouping by
    // it would break that order. Queue 3000 at distances 2 and 9 with queue 3100 at 50 draws as 9,
    // 2, 50.
    if (a.first != b.first) return a.first > b.first;
    return a.second < b.second;
  });
  // The pointers lead into scene.items, so the lists are valid only until that array changes.
  for (auto& [d, i] : opaque) out.opaque.push_back(i);
  for (auto& [d, i] : transparent) out.transparent.push_back(i);
}

PixelRect CoveredRect(const RenderScene& scene, const CameraView& camera, glm::ivec2 targetSize) {
  const glm::ivec2 px = camera.PixelSize(targetSize);
  // Rounded just as the renderer rounds its viewport origin, so the rectangle matches the pixels
  // drawn.
  const glm::ivec2 origin(static_cast<int>(std::lround(camera.viewport.x * targetSize.x)),
                          static_cast<int>(std::lround(camera.viewport.y * targetSize.y)));
  const PixelRect viewport{origin.x, origin.y, origin.x + px.x, origin.y + px.y};
  bool drawsInterface = false;
  for (const LineDraw& l : camera.lines) drawsInterface = drawsInterface || l.batch;
  for (const UiDrawList& ui : scene.ui)
    drawsInterface = drawsInterface || ui.space == UiSpace::World ||
                     (ui.space == UiSpace::Camera && ui.cameraId == camera.cameraId);
  if (drawsInterface) return viewport;
  const glm::mat4 viewProjection = camera.ProjectionMatrix(float(px.x) / px.y) * camera.ViewMatrix();
  const auto planes = FrustumPlanes(viewProjection);
  // Starts inverted, at the limits of the clamp below, so the first corner can set both ends.
  glm::vec2 lo(1), hi(-1);  // in normalised device coordinates
  bool any = false;
  for (const DrawItem& item : scene.items) {
    Bounds world;
    if (!Draws(camera, planes, item, world)) continue;
    for (int corner = 0; corner < 8; ++corner) {
      // The three low bits of `corner` choose the sign on each axis, which gives all eight
      // corners.
      const glm::vec3 sign((corner & 1) ? 1 : -1, (corner & 2) ? 1 : -1, (corner & 4) ? 1 : -1);
      const glm::vec4 clip = viewProjection * glm::vec4(world.center + sign * world.extents, 1);
      // At or behind the eye the projection folds over: anywhere may be covered.
      if (!(clip.w > 1e-6f)) return viewport;
      const glm::vec2 ndc = glm::vec2(clip) / clip.w;
      lo = glm::min(lo, ndc);
      hi = glm::max(hi, ndc);
    }
    any = true;
  }
  if (!any) return {};
  // Clamped before the conversion to int: a w just above the limit can give coordinates too large
  // for one.
  lo = glm::clamp(lo, glm::vec2(-1), glm::vec2(1));
  hi = glm::clamp(hi, glm::vec2(-1), glm::vec2(1));
  // With the origin at 100 and a width of 400, -0.5 to 0.5 becomes 200 to 400, and 199 to 401 with
  // the margin.
  const glm::vec2 from = glm::vec2(origin) + (lo * 0.5f + 0.5f) * glm::vec2(px);
  const glm::vec2 to = glm::vec2(origin) + (hi * 0.5f + 0.5f) * glm::vec2(px);
  // A pixel is drawn when its centre is covered; one more on each side against rounding.
  const PixelRect covered{static_cast<int>(std::floor(from.x)) - 1, static_cast<int>(std::floor(from.y)) - 1,
                          static_cast<int>(std::ceil(to.x)) + 1, static_cast<int>(std::ceil(to.y)) + 1};
  return covered.Within(viewport);
}

std::vector<const CameraView*> SortCameras(std::vector<const CameraView*> cameras) {
  SortCamerasInPlace(cameras);
  return cameras;
}

void SortCamerasInPlace(std::vector<const CameraView*>& cameras) {
  // Must come first, as the comparison dereferences both cameras.
  std::erase(cameras, nullptr);
  auto before = [](const CameraView* a, const CameraView* b) {
    bool ta = a->target != nullptr, tb = b->target != nullptr;
    // Texture cameras go first, so screen cameras can show their result in the same frame.
    if (ta != tb) return ta;
    return a->depth < b->depth;
  };
  // Insertion sort: stable, in place, and there are few cameras.
  for (size_t i = 1; i < cameras.size(); ++i) {
    // upper_bound lands after equal cameras, which keeps ties in order. For depths 0, 2, 1 the
    // last goes before 2, and the rotation yields 0, 1, 2.
    auto at = std::upper_bound(cameras.begin(), cameras.begin() + i, cameras[i], before);
    std::rotate(at, cameras.begin() + i, cameras.begin() + i + 1);
  }
}

}  // namespace engine::draw_order
