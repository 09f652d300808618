/*
 * Awake straightens the size limits and builds the handles; after that the work comes from pointer
 * events. A drag on the window itself stores the grab offset in OnBeginDrag and applies it in
 * OnDrag. A drag on a handle arrives as one of the resize calls: BeginResize refreshes the
 * pointer's place in the window, then ResizeEdge changes one axis at a time. Resizing adds to the
 * tracked width and height, which start at 0, so UpdateSize has to run before the first step of a
 * resize.
 */
#include "game/ui/windows/UIWindowDragger.h"

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"

STRIDEON_COMPONENT(Varnholt::Strideon::UI::UIWindowDragger, "UIWindowDragger");

namespace Varnholt::Strideon::UI {

using engine::Vec2;
using engine::Vec3;
namespace ui = engine::ui;

void UIWindowDragger::Visit(engine::FieldVisitor& v) {
  v.Field("draggable", draggable);
  v.Field("topResizer", topResizer);
  v.Field("bottomResizer", bottomResizer);
  v.Field("leftResizer", leftResizer);
  v.Field("rightResizer", rightResizer);
  v.Field("topLeftResizer", topLeftResizer);
  v.Field("topRightResizer", topRightResizer);
  v.Field("bottomLeftResizer", bottomLeftResizer);
  v.Field("bottomRightResizer", bottomRightResizer);
  v.Field("minWidth", minWidth);
  v.Field("minHeight", minHeight);
  v.Field("maxWidth", maxWidth);
  v.Field("maxHeight", maxHeight);
  v.Field("BorderDummy", BorderDummy);
  v.Field("DragArea", DragArea);
  // BorderDummy may not point at its object while fields are still being read, so the check waits
  // until references are resolved; the place in the file is noted now for the message.
  if (v.Reading() && v.Refs())
    v.Refs()->AfterResolve([this, where = v.Where()] {
      const std::string window = "window '" + GetGameObject().Name() + "'";
      if (!BorderDummy) throw engine::Error(where + ": " + window + " has no BorderDummy");
      if (!BorderDummy->GetComponent<WindowBorder>())
        throw engine::Error(where + ": " + window + ": BorderDummy '" + BorderDummy->Name() + "' has no WindowBorder");
    });
}

const char* UIWindowDragger::BorderName(BorderKind kind) {
  // The order has to match the values of BorderKind, as do the kinds table in MakeBorders and the
  // two handle arrays.
  static const char* const names[] = {"TopWindowBorder",     "BottomWindowBorder",   "LeftWindowBorder",
                                      "RightWindowBorder",   "TopLeftWindowBorder",  "TopRightWindowBorder",
                                      "BottomLeftWindowBorder", "BottomRightWindowBorder"};
  return names[static_cast<int>(kind)];
}

void UIWindowDragger::Awake() {
  auto raise = [this](float& max, float min, const char* maxName, const char* minName) {
    // ResizeEdge tests the two limits separately, so they must not cross: a maximum of 300 with a
    // minimum of 400 becomes 400.
    if (max <= 0 || max >= min) return;
    std::ostringstream s;
    s << "window '" << GetGameObject().Name() << "': " << maxName << " " << max << " is below " << minName << " "
      << min << "; the minimum is used";
    engine::Log::Warning(s.str());
    max = min;
  };
  raise(maxWidth, minWidth, "maxWidth", "minWidth");
  raise(maxHeight, minHeight, "maxHeight", "minHeight");
  MakeBorders();
}

void UIWindowDragger::MakeBorders() {
  engine::GameObject* dummy = BorderDummy.Get();
  if (!dummy) {
    engine::Log::Error("window '" + GetGameObject().Name() + "' has no BorderDummy: no resize handles");
    return;
  }
  // The template itself must neither show nor take the pointer; each copy is switched on
  // separately below.
  dummy->SetActive(false);
  windowRect_ = dynamic_cast<ui::RectTransform*>(&GetTransform());
  ui::RectTransform* window = windowRect_.Get();
  if (!window) return;
  // Handles this window made before it was written out or copied are made afresh.
  std::vector<engine::GameObject*> stale;
  // Collected first and destroyed afterwards, because destroying a child changes the list being
  // walked. Handles that belong to another window are left alone.
  for (engine::Transform* child : window->Children()) {
    auto* b = child->GetGameObject().GetComponent<WindowBorder>();
    if (b && &child->GetGameObject() != dummy && b->window.Get() == this) stale.push_back(&child->GetGameObject());
  }
  for (engine::GameObject* go : stale) engine::DestroyImmediate(go);
  struct Kind {
    bool on;
    Vec2 anchorMin, anchorMax;
  };
  // Indexed by BorderKind. An edge has anchors that span its side, (0,1) to (1,1) for the top, so
  // its band follows the window's width by itself; a corner has both anchors in one point and
  // keeps its size.
  const Kind kinds[8] = {
      {topResizer, {0, 1}, {1, 1}},        {bottomResizer, {0, 0}, {1, 0}},       {leftResizer, {0, 0}, {0, 1}},
      {rightResizer, {1, 0}, {1, 1}},      {topLeftResizer, {0, 1}, {0, 1}},      {topRightResizer, {1, 1}, {1, 1}},
      {bottomLeftResizer, {0, 0}, {0, 0}}, {bottomRightResizer, {1, 0}, {1, 0}},
  };
  for (int i = 0; i < 8; ++i) {
    if (!kinds[i].on) continue;
    const auto kind = static_cast<BorderKind>(i);
    engine::GameObject* copy = engine::Templates::Instantiate(*dummy, window);
    auto* rt = dynamic_cast<ui::RectTransform*>(&copy->GetTransform());
    auto* border = copy->GetComponent<WindowBorder>();
    // A copy without a rectangle cannot be placed; its entries in the handle arrays stay empty, as
    // for a kind that is off.
    if (!rt) {
      engine::DestroyImmediate(copy);
      continue;
    }
    // Each copy goes last among the siblings, so the order of the loop is what puts the corners
    // above the bands.
    copy->GetTransform().SetSiblingIndex(window->ChildCount());
    copy->SetActive(true);
    rt->SetAnchorMin(kinds[i].anchorMin);
    rt->SetAnchorMax(kinds[i].anchorMax);
    // The pivot is the template's, so the edge offsets allow for any value. For the top band a
    // pivot y of 0.5 gives an offset of 7.5 and a pivot of 0 gives 0; either way the band covers 0
    // to 15 above the edge.
    const Vec2 p = rt->Pivot();
    switch (kind) {
      case BorderKind::top:
        rt->SetSizeDelta({0, kBand});
        rt->SetAnchoredPosition({0, p.y * kBand});
        break;
      case BorderKind::bottom:
        rt->SetSizeDelta({0, kBand});
        rt->SetAnchoredPosition({0, (p.y - 1) * kBand});
        break;
      case BorderKind::left:
        rt->SetSizeDelta({kBand, 0});
        rt->SetAnchoredPosition({(p.x - 1) * kBand, 0});
        break;
      case BorderKind::right:
        rt->SetSizeDelta({kBand, 0});
        rt->SetAnchoredPosition({p.x * kBand, 0});
        break;
      default: {
        // The signs point away from the window. With a centred pivot the square reaches from 2.5
        // units inside the corner to 12.5 outside it on both axes.
        const float sx = kinds[i].anchorMin.x > 0 ? 1.0f : -1.0f, sy = kinds[i].anchorMin.y > 0 ? 1.0f : -1.0f;
        rt->SetSizeDelta({kBand, kBand});
        rt->SetAnchoredPosition({sx * kCornerOffset, sy * kCornerOffset});
        break;
      }
    }
    // The sizes above count in the window's units only at scale 1, whatever scale the template
    // has.
    rt->SetLocalScale(Vec3(1));
    if (border) {
      // The link back to this window is also how the search for stale handles above knows its own.
      border->window = this;
      border->border = kind;
    }
    copy->SetName(BorderName(kind));
    borderRects_[i] = rt;
    borders_[i] = border;
  }
}

ui::RectTransform* UIWindowDragger::Area() const {
  if (auto* a = DragArea.Get()) return a;
  return dynamic_cast<ui::RectTransform*>(GetTransform().Parent());
}

void UIWindowDragger::OnBeginDrag(engine::PointerEventData& e) {
  const Vec3 p = GetTransform().Position();
  // Keeps the grabbed point under the pointer: a window at x 400 grabbed at 350 stores 50, and a
  // pointer at 380 then puts it at 430. Screen and world positions are added directly, so a pixel
  // has to equal one world unit.
  dragOffset_ = Vec2(p.x, p.y) - e.position;
}

void UIWindowDragger::OnDrag(engine::PointerEventData& e) {
  if (!draggable) return;
  const Vec2 p = e.position + dragOffset_;
  GetTransform().SetPosition(Vec3(p.x, p.y, 0));
  ClampToArea();
}

void UIWindowDragger::ClampToArea() {
  ui::RectTransform* area = Area();
  auto* window = dynamic_cast<ui::RectTransform*>(&GetTransform());
  // Without an area, neither DragArea nor a parent with a rectangle, the window moves freely.
  if (!area || !window) return;
  const ui::Rect a = area->GetRect(), r = window->GetRect();
  Vec3 pos = window->LocalPosition();
  for (int axis = 0; axis < 2; ++axis) {
    // The rectangle's edges are relative to the pivot, so these are limits for the position
    // itself. In a parent area from -500 to 500, a window 200 wide with a centred pivot at scale 1
    // may stand from -400 to 400.
    const float lower = a.Min()[axis] - r.Min()[axis];
    const float upper = a.Max()[axis] - r.Max()[axis];
    if (pos[axis] < lower) pos[axis] = lower;
    else if (pos[axis] > upper) pos[axis] = upper;
  }
  window->SetLocalPosition(pos);
}

void UIWindowDragger::UpdateSize() {
  auto* window = dynamic_cast<ui::RectTransform*>(&GetTransform());
  if (!window) return;
  const Vec2 s = window->Size();
  currentWidth_ = s.x;
  currentHeight_ = s.y;
}

bool UIWindowDragger::BeginResize(const engine::PointerEventData& e) {
  if (!draggable) return false;
  auto* window = dynamic_cast<ui::RectTransform*>(&GetTransform());
  if (!window) return false;
  ui::Canvas* canvas = ui::Canvas::Of(*window);
  const engine::Camera* camera = canvas ? canvas->RootCanvas()->EventCamera() : nullptr;
  Vec2 local;
  // When the pointer cannot be mapped onto the window's plane, the place from the previous event
  // stays in use.
  if (ui::screen_math::ScreenPointToLocalPointInRectangle(*window, e.position, camera, local)) {
    const ui::Rect r = window->GetRect();
    for (int axis = 0; axis < 2; ++axis) {
      const float size = r.Size()[axis];
      // 0 is the left or bottom edge and 1 the right or top. A pointer beyond an edge is clamped
      // to exactly 0 or 1, which is what ResizeEdge tests for. In a window from -200 to 200 a
      // pointer at 100 gives 0.75.
      pointerNormalized_[axis] = size > 0 ? std::clamp((local[axis] - r.Min()[axis]) / size, 0.0f, 1.0f) : 0.0f;
    }
  }
  // A window shrunk to nothing (mid pop) has no size to resize by.
  const Vec3 scale = window->LossyScale();
  // ResizeEdge divides by these scales, so a zero has to stop the resize here.
  return scale.x != 0 && scale.y != 0;
}

void UIWindowDragger::Move(int axis, float worldUnits) {
  Vec3 p = GetTransform().Position();
  p[axis] += worldUnits;
  GetTransform().SetPosition(p);
}

// The movement d is in world units and the sizes are in the window's own, hence the division by
// scale. Size changes about the pivot, so with a centred pivot a shift of half the change keeps
// the opposite edge still. At scale 2, pulling the right edge of a 400 wide window by 20 makes it
// 410 wide and moves it by 10.
void UIWindowDragger::ResizeEdge(int axis, float sign, float d) {
  auto* window = dynamic_cast<ui::RectTransform*>(&GetTransform());
  const float scale = window->LossyScale()[axis];
  const float present = window->Size()[axis];
  float& tracked = axis == 0 ? currentWidth_ : currentHeight_;
  const float lo = axis == 0 ? minWidth : minHeight;
  const float hi = axis == 0 ? maxWidth : maxHeight;
  const float outward = sign * d;  // > 0 grows the window
  const float pn = pointerNormalized_[axis];
  auto setTo = [&](float size) {
    // At a limit the shift comes from the size really gained or lost, not from d: a right edge
    // pulled in by 150 from width 400 with a minimum of 300 moves the window by -50, not -75.
    Move(axis, sign * (size - present) * scale * 0.5f);
    window->SetSizeWithCurrentAnchors(axis, size);
    tracked = size;
  };
  // Shrinking does not wait for the pointer to be at the edge. Once the minimum holds the edge,
  // the pointer runs on into the window, and the next test makes the edge wait for its return.
  if (outward < 0 && tracked + outward / scale < lo) return setTo(lo);
  // Outward only once the pointer is at or past this edge.
  if (outward >= 0 && (sign > 0 ? pn < 1 : pn > 0)) return;
  if (outward > 0 && hi > 0 && tracked + outward / scale > hi) return setTo(hi);
  tracked += outward / scale;
  // d already carries its direction, so no sign is needed: a left edge pulled by -20 widens the
  // window by 20 and moves it by -10.
  Move(axis, d * 0.5f);
  window->SetSizeWithCurrentAnchors(axis, tracked);
}

void UIWindowDragger::OnTopResize(float delta, const engine::PointerEventData& e) {
  if (BeginResize(e)) ResizeEdge(1, 1, delta);
}
void UIWindowDragger::OnBottomResize(float delta, const engine::PointerEventData& e) {
  // A downward drag has a negative delta; the sign of -1 turns -10 into 10 outward, so the window
  // grows.
  if (BeginResize(e)) ResizeEdge(1, -1, delta);
}
void UIWindowDragger::OnLeftResize(float delta, const engine::PointerEventData& e) {
  if (BeginResize(e)) ResizeEdge(0, -1, delta);
}
void UIWindowDragger::OnRightResize(float delta, const engine::PointerEventData& e) {
  if (BeginResize(e)) ResizeEdge(0, 1, delta);
}
void UIWindowDragger::OnTopLeftResize(Vec2 delta, const engine::PointerEventData& e) {
  // The pointer's place is read once, before either edge moves, so both axes judge by the same
  // rectangle.
  if (!BeginResize(e)) return;
  ResizeEdge(1, 1, delta.y);
  ResizeEdge(0, -1, delta.x);
}
void UIWindowDragger::OnTopRightResize(Vec2 delta, const engine::PointerEventData& e) {
  if (!BeginResize(e)) return;
  ResizeEdge(1, 1, delta.y);
  ResizeEdge(0, 1, delta.x);
}
void UIWindowDragger::OnBottomLeftResize(Vec2 delta, const engine::PointerEventData& e) {
  if (!BeginResize(e)) return;
  ResizeEdge(1, -1, delta.y);
  ResizeEdge(0, -1, delta.x);
}
void UIWindowDragger::OnBottomRightResize(Vec2 delta, const engine::PointerEventData& e) {
  // The axes are limited separately: the height can be held at its minimum while the width still
  // follows.
  if (!BeginResize(e)) return;
  ResizeEdge(1, -1, delta.y);
  ResizeEdge(0, 1, delta.x);
}

}  // namespace Varnholt::Strideon::UI
