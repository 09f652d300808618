#pragma once
// A view of content larger than its viewport (clipped by a mask on the
// viewport), moved by dragging and by the wheel, kept inside its bounds; its
// normalized position (0 left or bottom, 1 right or top) follows and drives
// optional scrollbars.
// Serialized fields: "Content", "Viewport" (none: its own rectangle),
// "Horizontal", "Vertical", "ScrollSensitivity", "HorizontalScrollbar",
// "VerticalScrollbar", "OnValueChanged".
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Scrollbar;

class ScrollRect : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("ScrollRect")
  void Visit(FieldVisitor& v) override;
  unsigned HandledEvents() const override { return kBeginDrag | kDrag | kEndDrag | kScroll; }

  Ref<RectTransform> Content;
  Ref<RectTransform> Viewport;
  bool Horizontal = false;
  bool Vertical = true;
  float ScrollSensitivity = 30;
  Ref<Scrollbar> HorizontalScrollbar;
  Ref<Scrollbar> VerticalScrollbar;
  UiEvent<Vec2> OnValueChanged;

  Vec2 NormalizedPosition();
  void SetNormalizedPosition(Vec2 n);
  void SetVerticalNormalizedPosition(float y);
  void SetHorizontalNormalizedPosition(float x);
  bool Dragging() const { return dragging_; }

  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnEndDrag(PointerEventData& e) override;
  void OnScroll(PointerEventData& e) override;
  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  RectTransform* View() const;
  // Content and view bounds in the view's space.
  bool Bounds(Rect& content, Rect& view) const;
  Vec2 ClampOffset(const Rect& content, const Rect& view) const;
  void MoveContent(Vec2 anchoredPosition);
  void SyncScrollbars();

  bool dragging_ = false;
  Vec2 pointerStart_{0}, contentStart_{0};
  Vec2 lastNormalized_{-1};
};

}  // namespace engine::ui
