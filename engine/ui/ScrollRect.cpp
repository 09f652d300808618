/*
 * Scrolls a content rectangle behind a view by writing its anchored position. Drag, wheel and the
 * normalized setters end in MoveContent, which measures both rectangles with Bounds and takes back
 * any overshoot with ClampOffset. LateUpdate settles pending layout, clamps again when no drag is
 * running, then has SyncScrollbars push size and position to the bars and report a change. The
 * bars drive the content in turn through listeners that last from OnEnable to OnDisable.
 */
#include "engine/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Scrollbar.h"

STRIDEON_COMPONENT(engine::ui::ScrollRect, "ScrollRect");

namespace engine::ui {

void ScrollRect::Visit(FieldVisitor& v) {
  v.Field("Content", Content);
  v.Field("Viewport", Viewport);
  v.Field("Horizontal", Horizontal);
  v.Field("Vertical", Vertical);
  v.Field("ScrollSensitivity", ScrollSensitivity);
  v.Field("HorizontalScrollbar", HorizontalScrollbar);
  v.Field("VerticalScrollbar", VerticalScrollbar);
  OnValueChanged.Visit(v, "OnValueChanged");
}

// Null when there is no viewport and the object's own transform is not a RectTransform, so callers
// check the result.
RectTransform* ScrollRect::View() const {
  if (Viewport) return Viewport.Get();
  return dynamic_cast<RectTransform*>(&GetTransform());
}

bool ScrollRect::Bounds(Rect& content, Rect& view) const {
  RectTransform* c = Content.Get();
  RectTransform* vw = View();
  if (!c || !vw) return false;
  view = vw->GetRect();
  Vec2 mn(INFINITY), mx(-INFINITY);
  // Each corner is taken into view space, so rotated content is measured by the box that encloses
  // it.
  for (const Vec3& w : c->WorldCorners()) {
    const Vec2 p(vw->InverseTransformPoint(w));
    mn = glm::min(mn, p);
    mx = glm::max(mx, p);
  }
  content = {mn.x, mn.y, mx.x - mn.x, mx.y - mn.y};
  // With no usable corner the box keeps its infinite start values, and the size is rejected here
  // before it reaches a position.
  return std::isfinite(content.width) && std::isfinite(content.height);
}

// Returns the shift that brings the content back, zero on a locked axis. With a view of 0..100,
// content at 20..220 gives -20 and content at -150..50 gives 50.
Vec2 ScrollRect::ClampOffset(const Rect& content, const Rect& view) const {
  Vec2 off(0);
  for (int a = 0; a < 2; ++a) {
    if (a == 0 ? !Horizontal : !Vertical) continue;
    const float cmin = content.Min()[a], cmax = content.Max()[a], vmin = view.Min()[a], vmax = view.Max()[a];
    if (cmax - cmin <= vmax - vmin) {
      // Smaller than the view: it sits at the start (left, top).
      off[a] = a == 0 ? vmin - cmin : vmax - cmax;
    } else if (cmin > vmin) {
      off[a] = vmin - cmin;
    } else if (cmax < vmax) {
      off[a] = vmax - cmax;
    }
  }
  return off;
}

void ScrollRect::MoveContent(Vec2 anchored) {
  RectTransform* c = Content.Get();
  if (!c) return;
  Vec2 ap = c->AnchoredPosition();
  if (Horizontal) ap.x = anchored.x;
  if (Vertical) ap.y = anchored.y;
  if (!std::isfinite(ap.x) || !std::isfinite(ap.y)) return;
  // Written before measuring, because the clamp below works on the rectangle where it now lies.
  c->SetAnchoredPosition(ap);
  Rect content, view;
  if (!Bounds(content, view)) return;
  const Vec2 off = ClampOffset(content, view);
  if (off != Vec2(0)) c->SetAnchoredPosition(c->AnchoredPosition() + off);
}

Vec2 ScrollRect::NormalizedPosition() {
  Rect content, view;
  if (!Bounds(content, view)) return Vec2(0);
  Vec2 n(0);
  for (int a = 0; a < 2; ++a) {
    const float range = content.Size()[a] - view.Size()[a];
    // Content 300 wide in a view of 100 has a range of 200; with its left edge 50 left of the
    // view's it reads 50 / 200 = 0.25. Content that fits reads as left and top.
    n[a] = range <= 0 ? (a == 0 ? 0.0f : 1.0f) : std::clamp((view.Min()[a] - content.Min()[a]) / range, 0.0f, 1.0f);
  }
  return n;
}

void ScrollRect::SetNormalizedPosition(Vec2 n) {
  Rect content, view;
  RectTransform* c = Content.Get();
  if (!c || !Bounds(content, view)) return;
  Vec2 ap = c->AnchoredPosition();
  for (int a = 0; a < 2; ++a) {
    if (!std::isfinite(n[a])) continue;
    const float range = content.Size()[a] - view.Size()[a];
    if (range <= 0) continue;
    // The inverse of NormalizedPosition: 0.25 of a 200 range puts the content's minimum 50 below
    // the view's.
    const float wantMin = view.Min()[a] - std::clamp(n[a], 0.0f, 1.0f) * range;
    ap[a] += wantMin - content.Min()[a];
  }
  MoveContent(ap);
}

void ScrollRect::SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({NormalizedPosition().x, y}); }
void ScrollRect::SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, NormalizedPosition().y}); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
  RectTransform* vw = View();
  if (!vw || !Content) return;
  Vec2 local;
  if (!screen_math::ScreenPointToLocalPointInRectangle(*vw, e.position, e.pressEventCamera, local)) return;
  pointerStart_ = local;
  contentStart_ = Content->AnchoredPosition();
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& e) {
  RectTransform* vw = View();
  if (!dragging_ || !vw) return;
  Vec2 local;
  if (!screen_math::ScreenPointToLocalPointInRectangle(*vw, e.position, e.pressEventCamera, local)) return;
  // The whole pointer travel is added to the start position, so a clamp on one event leaves no
  // error in the next.
  MoveContent(contentStart_ + (local - pointerStart_));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& e) {
  RectTransform* c = Content.Get();
  if (!c) return;
  Vec2 d = e.scrollDelta;
  // A plain wheel reports only y, so a view that scrolls only sideways uses it for x.
  if (!Vertical && Horizontal && d.x == 0) d.x = d.y;
  // The wheel turned up shows what is above: the content moves down.
  Vec2 ap = c->AnchoredPosition();
  if (Vertical) ap.y -= d.y * ScrollSensitivity;
  if (Horizontal) ap.x += d.x * ScrollSensitivity;
  MoveContent(ap);
  e.used = true;
}

void ScrollRect::OnEnable() {
  auto bind = [this](Scrollbar* bar, int axis) {
    if (!bar) return;
    // The key pairs this view with the bar, so OnDisable can remove exactly this listener.
    bar->OnValueChanged.AddListener(HandlerKey::Tagged(this, bar), [this, axis](float v) {
      axis == 0 ? SetHorizontalNormalizedPosition(v) : SetVerticalNormalizedPosition(v);
    });
  };
  bind(HorizontalScrollbar.Get(), 0);
  bind(VerticalScrollbar.Get(), 1);
}

void ScrollRect::OnDisable() {
  if (Scrollbar* b = HorizontalScrollbar.Get()) b->OnValueChanged.RemoveListener(HandlerKey::Tagged(this, b));
  if (Scrollbar* b = VerticalScrollbar.Get()) b->OnValueChanged.RemoveListener(HandlerKey::Tagged(this, b));
  dragging_ = false;
}

void ScrollRect::SyncScrollbars() {
  Rect content, view;
  if (!Bounds(content, view)) return;
  const Vec2 n = NormalizedPosition();
  if (Scrollbar* b = HorizontalScrollbar.Get()) {
    b->SetSize(content.width > 0 ? std::clamp(view.width / content.width, 0.0f, 1.0f) : 1.0f);
    // Set without notifying, as a notification would come back through the listener and move the
    // content again.
    b->SetValueWithoutNotify(n.x);
  }
  if (Scrollbar* b = VerticalScrollbar.Get()) {
    b->SetSize(content.height > 0 ? std::clamp(view.height / content.height, 0.0f, 1.0f) : 1.0f);
    b->SetValueWithoutNotify(n.y);
  }
  // lastNormalized_ starts at -1, outside 0..1, so the first sync that gets bounds reports a
  // change.
  if (n != lastNormalized_) {
    lastNormalized_ = n;
    OnValueChanged.Invoke(n);
  }
}

void ScrollRect::LateUpdate() {
  if (!Content) return;
  LayoutRebuilder::RebuildPending();
  if (!dragging_) {
    Rect content, view;
    if (Bounds(content, view)) {
      const Vec2 off = ClampOffset(content, view);
      if (off != Vec2(0)) Content->SetAnchoredPosition(Content->AnchoredPosition() + off);
    }
  }
  SyncScrollbars();
}

}  // namespace engine::ui
