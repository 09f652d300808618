/*
 * Keeps the list of enabled cameras, and turns a camera's fields and world pose into a CameraView
 * that the projection, pixel size and point conversions go through. That view is built anew on
 * each call, so it follows field changes at once. Lines queued by DrawLines stay with the camera
 * until ClearLines; CollectLines only lends them out.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(engine::Camera, "Camera");

namespace engine {
namespace {
std::vector<Camera*>& Live() {
  static std::vector<Camera*> live;
  return live;
}
}  // namespace

void Camera::Visit(FieldVisitor& v) {
  v.Field("Orthographic", Orthographic);
  v.Field("FieldOfView", FieldOfView);
  v.Field("OrthographicSize", OrthographicSize);
  v.Field("NearClipPlane", NearClipPlane);
  v.Field("FarClipPlane", FarClipPlane);
  v.Field("ClearFlags", ClearFlags);
  v.Field("BackgroundColor", BackgroundColor);
  v.Field("CullingMask", CullingMask);
  v.Field("Depth", Depth);
  v.Field("Rect", Rect);
  v.Field("MainCamera", MainCamera);
  if (!v.Reading()) return;
  // Values that make no projection.
  auto text = [](float f) { return detail::NumberText(f); };
  // Written as a negated range so that NaN, which fails both comparisons, is refused too, as are 0
  // and 180 themselves.
  if (!(FieldOfView > 0 && FieldOfView < 180))
    v.Refuse("FieldOfView", text(FieldOfView) + " makes no projection (it lies between 0 and 180 degrees)");
  if (!(OrthographicSize > 0 && std::isfinite(OrthographicSize)))
    v.Refuse("OrthographicSize", text(OrthographicSize) + " makes no projection (it is above zero)");
  // An orthographic camera may have its near plane at zero or behind it; it only has to be finite.
  if (!Orthographic && !(NearClipPlane > 0))
    v.Refuse("NearClipPlane", text(NearClipPlane) + " makes no perspective projection (it is above zero)");
  if (!std::isfinite(NearClipPlane)) v.Refuse("NearClipPlane", text(NearClipPlane) + " makes no projection");
  if (!(FarClipPlane > NearClipPlane && std::isfinite(FarClipPlane)))
    v.Refuse("FarClipPlane", text(FarClipPlane) + " makes no projection (it lies beyond the near plane, " +
                                 text(NearClipPlane) + ")");
}

void Camera::OnEnable() { Live().push_back(this); }
void Camera::OnDisable() { std::erase(Live(), this); }

// This is the live list itself: enabling or disabling a camera while looping over it invalidates
// the iterators.
const std::vector<Camera*>& Camera::AllCameras() { return Live(); }

// A marked camera wins even if it draws into a texture; among several marked ones, the earliest
// enabled is returned.
Camera* Camera::Main() {
  for (Camera* c : Live())
    if (c->MainCamera) return c;
  for (Camera* c : Live())
    if (!c->TargetTexture) return c;
  return nullptr;
}

Event<Camera&>& Camera::OnPreRender() {
  static Event<Camera&> e;
  return e;
}
Event<Camera&>& Camera::OnPostRender() {
  static Event<Camera&> e;
  return e;
}

CameraView Camera::View() const {
  CameraView v;
  const Transform& t = GetTransform();
  v.position = t.Position();
  v.rotation = t.Rotation();
  v.orthographic = Orthographic;
  v.fieldOfView = FieldOfView;
  v.orthographicSize = OrthographicSize;
  v.nearClip = NearClipPlane;
  v.farClip = FarClipPlane;
  v.clear = ClearFlags;
  v.background = BackgroundColor;
  v.cullingMask = CullingMask;
  v.depth = Depth;
  v.viewport = Rect;
  // A bare pointer: the view does not keep the texture alive, the camera does.
  v.target = TargetTexture.get();
  v.cameraId = InstanceId();
  v.projection = projection_;
  return v;
}

glm::ivec2 Camera::TargetSize() const {
  if (TargetTexture) return {TargetTexture->Width(), TargetTexture->Height()};
  return Graphics::ScreenSize();
}

glm::ivec2 Camera::PixelSize() const { return View().PixelSize(TargetSize()); }

Mat4 Camera::ProjectionMatrix() const { return View().ProjectionMatrix(Aspect()); }

float Camera::Aspect() const {
  glm::ivec2 p = PixelSize();
  // Cast before dividing: in whole numbers 1280 / 720 would be 1, not 1.78.
  return float(p.x) / float(p.y);
}

Vec3 Camera::WorldToScreenPoint(const Vec3& world) const { return View().WorldToScreenPoint(world, TargetSize()); }
Vec3 Camera::ScreenToWorldPoint(const Vec3& screen) const { return View().ScreenToWorldPoint(screen, TargetSize()); }
Ray Camera::ScreenPointToRay(const Vec2& screen) const { return View().ScreenPointToRay(screen, TargetSize()); }

// The batch is copied, so the caller may reuse its own at once, and the shared pointer keeps the
// material alive while the lines wait.
void Camera::DrawLines(const LineBatch& lines, std::shared_ptr<Material> material, const Mat4& matrix) {
  if (lines.Empty()) return;
  lines_.push_back({lines, std::move(material), matrix});
}

size_t Camera::PendingLineSegments() const {
  size_t n = 0;
  for (const auto& l : lines_) n += l.batch.SegmentCount();
  return n;
}

// The draws point into lines_, so use them before ClearLines or another DrawLines, which may move
// the storage.
void Camera::CollectLines(std::vector<LineDraw>& out) const {
  for (const auto& l : lines_) out.push_back({&l.batch, l.material.get(), l.matrix});
}

void Camera::Render() { RenderSystem::RenderCamera(*this); }

}  // namespace engine
