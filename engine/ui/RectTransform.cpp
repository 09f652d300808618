/*
 * Turns anchors, size delta, anchored position and pivot into a local position and a size, and
 * passes changes down the tree. Derive does the arithmetic; Apply writes the position, raises the
 * size hooks and updates the children. Other code may also move the transform directly, so
 * appliedLocal_ remembers the last position written here and Adopt turns any difference into an
 * anchored position. The screen_math functions map between screen points and the plane of a
 * rectangle.
 */
#include "engine/ui/RectTransform.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneRuntime.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/LayoutRebuilder.h"

STRIDEON_COMPONENT(engine::ui::RectTransform, "RectTransform");

namespace engine::ui {

void RectTransform::Visit(FieldVisitor& v) {
  Transform::Visit(v);
  // Reading: a move made before the read is kept; writing: a move made directly on the
  // transform since the last layout is written as the anchored position it means.
  Adopt();
  v.Field("AnchorMin", anchorMin_);
  v.Field("AnchorMax", anchorMax_);
  v.Field("AnchoredPosition", anchoredPosition_);
  v.Field("SizeDelta", sizeDelta_);
  v.Field("Pivot", pivot_);
  if (v.Reading()) {
    if (anchorMin_.x > anchorMax_.x || anchorMin_.y > anchorMax_.y)
      throw Error(v.Where() + ": anchor min above anchor max");
    // What was just read wins over the local position read before it.
    appliedLocal_ = Vec2(LocalPosition());
    Apply();
  }
}

RectTransform& RectTransform::Ensure(GameObject& go) {
  if (auto* rt = dynamic_cast<RectTransform*>(&go.GetTransform())) return *rt;
  auto* rt = static_cast<RectTransform*>(go.ReplaceTransform(std::make_unique<RectTransform>()));
  // NaN equals nothing, so the next Adopt is sure to run and to compute the anchor point from the
  // parent.
  rt->appliedLocal_ = Vec2(NAN);  // the carried-over local position is taken in
  rt->Apply();
  // Apply returns early when the rectangle still has its default size and pivot, yet the children
  // had no parent rectangle until now, so they are updated here.
  for (Transform* ch : rt->Children())
    if (auto* c = dynamic_cast<RectTransform*>(ch)) c->Apply();
  return *rt;
}

RectTransform& RectTransform::Create(const std::string& name, Transform* parent) {
  GameObject* go = GameObject::Create(name, parent ? parent->GetGameObject().GetScene() : nullptr);
  RectTransform& rt = Ensure(*go);
  if (parent) rt.SetParent(parent, false);
  return rt;
}

Rect RectTransform::ParentRect() const {
  if (auto* p = dynamic_cast<const RectTransform*>(Parent())) return p->GetRect();
  return {};
}

// With a parent 200 wide whose left edge is at -100, anchors 0 to 1, a size delta of -20 and a
// pivot of 0.5, the width is 200 * 1 - 20 = 180. The anchor point is -100 + 200 * 0.5 = 0, and the
// anchored position is added to it.
void RectTransform::Derive(Vec2& position, Vec2& size) const {
  const Rect pr = ParentRect();
  size = pr.Size() * (anchorMax_ - anchorMin_) + sizeDelta_;
  const Vec2 anchorRef = pr.Min() + pr.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  position = anchorRef + anchoredPosition_;
}

// Gives the anchor point of the last layout, not of the parent's present rectangle, which may have
// changed since. If the last layout put x at 30 with an anchored x of 10, the point is 20, and a
// direct move to 45 then means an anchored x of 25.
Vec2 RectTransform::AnchorReference() const {
  if (std::isnan(appliedLocal_.x)) {
    const Rect pr = ParentRect();
    return pr.Min() + pr.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  }
  return appliedLocal_ - anchoredPosition_;
}

void RectTransform::Adopt() {
  const Vec2 lp(LocalPosition());
  if (lp == appliedLocal_) return;
  // Someone moved the transform directly: the anchored position follows, from
  // the anchor point the last layout used.
  anchoredPosition_ = lp - AnchorReference();
  appliedLocal_ = lp;
}

// Gives the value Adopt would store, without storing it, so a direct move shows at once.
Vec2 RectTransform::AnchoredPosition() const {
  const Vec2 lp(LocalPosition());
  if (lp == appliedLocal_) return anchoredPosition_;
  return lp - AnchorReference();
}

void RectTransform::SetAnchorMin(Vec2 v) {
  // Adopt has to come before the write in this and the other setters: it finds the anchor point
  // from the old values, and a direct move not yet taken in would be misread afterwards.
  Adopt();
  anchorMin_ = v;
  Apply();
}
void RectTransform::SetAnchorMax(Vec2 v) {
  Adopt();
  anchorMax_ = v;
  Apply();
}
void RectTransform::SetAnchoredPosition(Vec2 v) {
  Adopt();
  anchoredPosition_ = v;
  Apply();
}
void RectTransform::SetSizeDelta(Vec2 v) {
  Adopt();
  sizeDelta_ = v;
  Apply();
}
void RectTransform::SetPivot(Vec2 v) {
  Adopt();
  pivot_ = v;
  Apply();
}

void RectTransform::SetAnchors(Vec2 min, Vec2 max, bool keepRect) {
  Adopt();
  if (!keepRect) {
    anchorMin_ = min;
    anchorMax_ = max;
    Apply();
    return;
  }
  // The old position and size are taken before the anchors change, then the delta and anchored
  // position are solved to give them again. A width of 100 in a parent of 200, going to anchors 0
  // to 1, gets a delta of 100 - 200 = -100.
  Vec2 pos, size;
  Derive(pos, size);
  anchorMin_ = min;
  anchorMax_ = max;
  const Rect pr = ParentRect();
  sizeDelta_ = size - pr.Size() * (anchorMax_ - anchorMin_);
  const Vec2 anchorRef = pr.Min() + pr.Size() * (anchorMin_ + (anchorMax_ - anchorMin_) * pivot_);
  anchoredPosition_ = pos - anchorRef;
  Apply();
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
  Adopt();
  const Rect pr = ParentRect();
  const int a = axis == 0 ? 0 : 1;
  // For a size of 150 in a parent of 200 with anchors 0.25 to 0.75, the anchors cover 100 and the
  // delta becomes 50.
  sizeDelta_[a] = size - pr.Size()[a] * (anchorMax_[a] - anchorMin_[a]);
  Apply();
}

void RectTransform::Stretch() {
  Adopt();
  anchorMin_ = Vec2(0.0f);
  anchorMax_ = Vec2(1.0f);
  sizeDelta_ = Vec2(0.0f);
  anchoredPosition_ = Vec2(0.0f);
  Apply();
}

Rect RectTransform::GetRect() const {
  Vec2 pos, size;
  Derive(pos, size);
  // The pivot is the origin, so a size of 100 by 40 with pivot (0.5, 0) starts at x -50, y 0.
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

std::array<Vec3, 4> RectTransform::WorldCorners() const {
  const Rect r = GetRect();
  return {TransformPoint({r.x, r.y, 0}), TransformPoint({r.x, r.y + r.height, 0}),
          TransformPoint({r.x + r.width, r.y + r.height, 0}), TransformPoint({r.x + r.width, r.y, 0})};
}

void RectTransform::Apply() {
  Adopt();
  Vec2 pos, size;
  Derive(pos, size);
  const Vec3 lp = LocalPosition();
  if (lp.x != pos.x || lp.y != pos.y) SetLocalPosition({pos.x, pos.y, lp.z});
  appliedLocal_ = pos;
  const Vec2 offset = -pivot_ * size;
  const bool sizeChanged = size != lastSize_;
  // Children depend on this rectangle in local space, not on where it sits, so a mere move ends
  // here.
  if (!sizeChanged && offset == lastPivotOffset_) return;
  // Stored before the hooks run, so an Apply called from a hook does not raise them again for the
  // same size.
  lastSize_ = size;
  lastPivotOffset_ = offset;
  if (sizeChanged) {
    // A copy: a hook may add or remove components.
    std::vector<Component*> comps;
    for (auto& c : GetGameObject().Components()) comps.push_back(c.get());
    Ref<Transform> self(this);
    for (Component* c : comps) {
      if (!self) return;
      if (c->Alive() && c->IsActiveAndEnabled()) SceneRuntime::CallHook(c, [c] { c->OnRectTransformDimensionsChange(); });
    }
    if (!self) return;
  }
  const std::vector<Transform*> children = Children();
  for (Transform* ch : children)
    if (auto* c = dynamic_cast<RectTransform*>(ch)) c->Apply();
}

// Joining, leaving or moving changes the parent's layout.
static void MarkParentLayout(Transform* parent) {
  if (auto* p = dynamic_cast<RectTransform*>(parent)) LayoutRebuilder::MarkLayoutForRebuild(*p);
}
void RectTransform::OnEnable() { MarkParentLayout(Parent()); }
void RectTransform::OnDisable() { MarkParentLayout(Parent()); }

void RectTransform::OnTransformParentChanged(bool worldPositionStays) {
  MarkParentLayout(Parent());
  if (worldPositionStays) {
    // Keep the size and the place the base transform kept.
    const Rect pr = ParentRect();
    // Solved so that Derive gives the old size again: 100 in a new parent 300 wide with anchors 0
    // to 1 needs a delta of -200.
    sizeDelta_ = lastSize_ - pr.Size() * (anchorMax_ - anchorMin_);
    appliedLocal_ = Vec2(NAN);  // taken in against the new parent
  }
  Apply();
}

namespace screen_math {

bool ScreenPointToWorldPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec3& world) {
  Vec3 origin, dir;
  if (camera) {
    Ray r = camera->ScreenPointToRay(screen);
    origin = r.origin;
    dir = r.direction;
  } else {
    // Without a camera the ray runs straight along z, one unit in front of the pivot. A tilted
    // rectangle can still be met behind that start, so only the camera case rejects a negative t.
    origin = {screen.x, screen.y, rect.Position().z - 1.0f};
    dir = {0, 0, 1};
  }
  const Vec3 n = rect.Forward();
  const float denom = glm::dot(n, dir);
  // The ray runs almost parallel to the plane, and dividing by this would give a meaningless
  // point.
  if (std::abs(denom) < 1e-6f) return false;
  const float t = glm::dot(rect.Position() - origin, n) / denom;
  if (camera && t < 0) return false;
  if (!std::isfinite(t)) return false;
  world = origin + dir * t;
  return true;
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vec2 screen, const Camera* camera, Vec2& local) {
  Vec3 w;
  if (!ScreenPointToWorldPointInRectangle(rect, screen, camera, w)) return false;
  const Vec3 l = rect.InverseTransformPoint(w);
  if (!std::isfinite(l.x) || !std::isfinite(l.y)) return false;
  local = Vec2(l);
  return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vec2 screen, const Camera* camera) {
  Vec2 local;
  return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.GetRect().Contains(local);
}

Vec2 WorldToScreenPoint(const Camera* camera, Vec3 world) {
  return camera ? Vec2(camera->WorldToScreenPoint(world)) : Vec2(world);
}

}  // namespace screen_math
}  // namespace engine::ui
