#pragma once
// Moving and resizing a desktop window. When created it makes up to eight resize handles
// (WindowBorder) from a template object: four bands 15 units wide just outside the
// window's edges and four 15 x 15 squares on its corners, above the bands. Dragging the
// window itself moves it with the pointer and keeps it inside its drag area; dragging a
// handle resizes from that edge or corner, the opposite edge staying put, within the
// minimum and maximum size (a maximum of 0 or less: no limit). An edge follows an outward
// movement only once the pointer has reached it again. With `draggable` off nothing moves.
// Serialized fields: "draggable", the eight flags "topResizer" .. "bottomRightResizer",
// "minWidth", "minHeight", "maxWidth", "maxHeight", "BorderDummy" (the handle template:
// a load error when absent or without a WindowBorder), "DragArea" (none: the parent).
// A maximum below its minimum is warned about and raised to it.
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/windows/WindowBorder.h"

namespace Varnholt::Strideon::UI {

class UIWindowDragger : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UIWindowDragger")
  // Thickness of the edge bands and side of the corner squares, and how far a corner's
  // square sits outside the corner.
  static constexpr float kBand = 15;
  static constexpr float kCornerOffset = 5;

  bool draggable = false;
  bool topResizer = false, bottomResizer = false, leftResizer = false, rightResizer = false;
  bool topLeftResizer = false, topRightResizer = false, bottomLeftResizer = false, bottomRightResizer = false;
  float minWidth = 0, minHeight = 0;
  float maxWidth = 0, maxHeight = 0;
  engine::Ref<engine::GameObject> BorderDummy;
  engine::Ref<engine::ui::RectTransform> DragArea;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  unsigned HandledEvents() const override { return engine::ui::kBeginDrag | engine::ui::kDrag; }
  void OnBeginDrag(engine::PointerEventData& e) override;
  void OnDrag(engine::PointerEventData& e) override;

  // Keeps the window's rectangle inside the drag area.
  void ClampToArea();
  // Takes the window's present size as the size a resize works on.
  void UpdateSize();
  // Resizes by the pointer's movement since the previous drag event (screen units, up and
  // right positive); the pointer's position is read from the event.
  void OnTopResize(float delta, const engine::PointerEventData& e);
  void OnBottomResize(float delta, const engine::PointerEventData& e);
  void OnLeftResize(float delta, const engine::PointerEventData& e);
  void OnRightResize(float delta, const engine::PointerEventData& e);
  void OnTopLeftResize(engine::Vec2 delta, const engine::PointerEventData& e);
  void OnTopRightResize(engine::Vec2 delta, const engine::PointerEventData& e);
  void OnBottomLeftResize(engine::Vec2 delta, const engine::PointerEventData& e);
  void OnBottomRightResize(engine::Vec2 delta, const engine::PointerEventData& e);

  // The handle of a kind (none when its flag was off at creation).
  WindowBorder* Border(BorderKind kind) const { return borders_[static_cast<int>(kind)].Get(); }
  engine::ui::RectTransform* BorderRect(BorderKind kind) const { return borderRects_[static_cast<int>(kind)].Get(); }
  engine::Vec2 PointerNormalized() const { return pointerNormalized_; }
  // The object name a handle of `kind` gets ("TopWindowBorder", ...).
  static const char* BorderName(BorderKind kind);

 private:
  void MakeBorders();
  engine::ui::RectTransform* Area() const;
  // Refreshes pointerNormalized; false while resizing is off.
  bool BeginResize(const engine::PointerEventData& e);
  // One edge's steps on one axis (0 x, 1 y); `sign` +1 for the top and right edges.
  void ResizeEdge(int axis, float sign, float d);
  void Move(int axis, float worldUnits);

  engine::Ref<engine::ui::RectTransform> windowRect_;
  float currentHeight_ = 0, currentWidth_ = 0;
  engine::Vec2 dragOffset_{0};
  engine::Vec2 pointerNormalized_{0};
  engine::Ref<engine::ui::RectTransform> borderRects_[8];
  engine::Ref<WindowBorder> borders_[8];
};

}  // namespace Varnholt::Strideon::UI
