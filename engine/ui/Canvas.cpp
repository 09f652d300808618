/*
 * Keeps the list of enabled canvases and, in UpdateAll, fits the screen-space roots to the screen
 * or their camera. The order there matters: the scaler sets the scale factor, UpdateRoot divides
 * the pixel size by it to size the root rectangle, and pending layout is rebuilt last, against
 * those sizes. Nested canvases take their mode and event camera from the root, found by climbing
 * with Of, and their sorting order from the nearest canvas that overrides it, or else the root.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/ScratchVectors.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

STRIDEON_COMPONENT(engine::ui::Canvas, "Canvas");

namespace engine::ui {
namespace {
std::vector<Canvas*>& List() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

void Canvas::Visit(FieldVisitor& v) {
  v.Field("RenderMode", Mode);
  v.Field("WorldCamera", WorldCamera);
  v.Field("PlaneDistance", PlaneDistance);
  v.Field("SortingOrder", SortingOrder);
  v.Field("OverrideSorting", OverrideSorting);
  if (v.Reading() && (static_cast<int>(Mode) < 0 || static_cast<int>(Mode) > 2))
    throw Error(v.Where() + ": render mode must be 0, 1 or 2");
}

void Canvas::Awake() { RectTransform::Ensure(GetGameObject()); }

void Canvas::OnEnable() {
  auto& l = List();
  // The search keeps a canvas listed once, however often it is enabled.
  if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}

void Canvas::OnDisable() {
  auto& l = List();
  l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<Canvas*>& Canvas::All() { return List(); }

RectTransform& Canvas::GetRectTransform() const { return RectTransform::Ensure(GetGameObject()); }

void Canvas::SetScaleFactor(float f) {
  // UpdateRoot divides by the factor, so a zero, negative or non-finite one is dropped and the
  // last kept. An unchanged factor returns here too, which spares the labels a remake every frame.
  if (!std::isfinite(f) || f <= 0 || f == scaleFactor_) return;
  scaleFactor_ = f;
  // Labels rasterize their glyphs at the canvas's pixel scale: a new scale remakes them,
  // else they stay at the old raster size, blurred or blocky.
  for (Text* t : GetGameObject().GetComponentsInChildren<Text>(true)) t->SetAllDirty();
}

Canvas* Canvas::Of(const Transform& t) {
  // The climb starts at `t` itself, so a canvas on the same object wins; disabled canvases are
  // passed over.
  for (const Transform* p = &t; p; p = p->Parent())
    for (auto* c : p->GetGameObject().GetComponents<Canvas>())
      if (c->IsActiveAndEnabled()) return c;
  return nullptr;
}

bool Canvas::IsRootCanvas() const {
  const Transform* p = GetTransform().Parent();
  return !p || !Of(*p);
}

Canvas* Canvas::RootCanvas() {
  // A canvas that is not a root has a parent and an enabled canvas above it, so neither
  // dereference in the loop meets null.
  Canvas* c = this;
  while (!c->IsRootCanvas()) c = Of(*c->GetTransform().Parent());
  return c;
}

Canvas* Canvas::SortingCanvas() {
  Canvas* c = this;
  while (!c->IsRootCanvas() && !c->OverrideSorting) c = Of(*c->GetTransform().Parent());
  return c;
}

int Canvas::EffectiveSortingOrder() { return SortingCanvas()->SortingOrder; }

RenderMode Canvas::EffectiveMode() const {
  const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
  if (root->Mode == RenderMode::ScreenSpaceCamera && !root->WorldCamera) return RenderMode::ScreenSpaceOverlay;
  return root->Mode;
}

Camera* Canvas::EventCamera() const {
  const Canvas* root = const_cast<Canvas*>(this)->RootCanvas();
  switch (EffectiveMode()) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return root->WorldCamera.Get();
    case RenderMode::WorldSpace: return root->WorldCamera ? root->WorldCamera.Get() : Camera::Main();
  }
  return nullptr;
}

void Canvas::UpdateRoot(glm::ivec2 screen, glm::ivec2 interface) {
  if (!IsRootCanvas()) return;
  const RenderMode mode = EffectiveMode();
  if (mode == RenderMode::WorldSpace) return;
  RectTransform& rt = GetRectTransform();
  if (screen.x <= 0 || screen.y <= 0) return;
  // Here and below a setter is called only when the value differs, so a still screen writes
  // nothing new.
  if (rt.AnchorMin() != Vec2(0.5f) || rt.AnchorMax() != Vec2(0.5f)) rt.SetAnchors(Vec2(0.5f), Vec2(0.5f), false);
  if (rt.Pivot() != Vec2(0.5f)) rt.SetPivot(Vec2(0.5f));
  if (mode == RenderMode::ScreenSpaceOverlay) {
    if (interface.x <= 0 || interface.y <= 0) interface = screen;
    // A 960x540 screen with a 1920x1080 interface and factor 1.5 gives `down` 0.5, a 1280x720
    // layout and scale 0.75, and 1280 * 0.75 fills the 960 pixels again.
    const Vec2 down = Vec2(screen) / Vec2(interface);
    const Vec2 laidOut = Vec2(interface) / scaleFactor_;
    const Vec3 scale(scaleFactor_ * down.x, scaleFactor_ * down.y, 1);
    if (rt.LocalRotation() != Quat(1, 0, 0, 0)) rt.SetLocalRotation(Quat(1, 0, 0, 0));
    if (rt.LocalScale() != scale) rt.SetLocalScale(scale);
    if (rt.SizeDelta() != laidOut) rt.SetSizeDelta(laidOut);
    const Vec2 centre = Vec2(screen) * 0.5f;
    if (Vec2(rt.LocalPosition()) != centre) rt.SetLocalPosition({centre.x, centre.y, 0});
    rt.Apply();
    return;
  }
  // Set for certain: EffectiveMode reports the camera mode only when the root has a camera.
  Camera* cam = WorldCamera.Get();
  const glm::ivec2 px = cam->PixelSize();
  // The height of the camera's view in world units at the plane. With a 60 degree field of view
  // and distance 100 it is about 115.5; at 1080 pixels and factor 1.5 the layout is 720 high and
  // `unit` about 0.16, which multiply back to 115.5.
  const float h = cam->Orthographic ? 2.0f * cam->OrthographicSize
                                    : 2.0f * PlaneDistance * std::tan(glm::radians(cam->FieldOfView) * 0.5f);
  const Vec2 camSize = Vec2(std::max(px.x, 1), std::max(px.y, 1));
  const float unit = h / camSize.y * scaleFactor_;
  const Vec2 csize = camSize / scaleFactor_;
  const Transform& ct = cam->GetTransform();
  const Vec3 pos = ct.Position() + ct.Forward() * PlaneDistance;
  if (rt.SizeDelta() != csize) rt.SetSizeDelta(csize);
  if (rt.Position() != pos || rt.Rotation() != ct.Rotation()) rt.SetPositionAndRotation(pos, ct.Rotation());
  if (rt.LocalScale() != Vec3(unit)) rt.SetLocalScale(Vec3(unit));
  rt.Apply();
}

void Canvas::UpdateAll() {
  const glm::ivec2 screen = Graphics::ScreenSize();
  const glm::ivec2 interface = Graphics::InterfaceSize();
  // A snapshot: a scaler or layout may enable or disable canvases.
  static ScratchVectors<Canvas*> pool;
  ScratchVectors<Canvas*>::Loan canvases(pool);
  canvases->assign(List().begin(), List().end());
  for (Canvas* c : *canvases) {
    if (!c->Alive() || !c->IsRootCanvas()) continue;
    const bool onCamera = c->Mode == RenderMode::ScreenSpaceCamera && c->WorldCamera;
    if (auto* s = c->GetGameObject().GetComponent<CanvasScaler>())
      if (s->IsActiveAndEnabled()) s->Handle(*c, onCamera ? c->WorldCamera->PixelSize() : interface);
    if (onCamera) c->UpdateRoot(c->WorldCamera->PixelSize());
    else c->UpdateRoot(screen, interface);
  }
  LayoutRebuilder::RebuildPending();
}

}  // namespace engine::ui
