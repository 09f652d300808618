#pragma once
// A handle of a size (a fraction of the bar) at a value 0..1 along the bar, set
// by dragging or navigation; optionally in whole steps.
// Serialized fields: the selectable's, "Value", "Size", "NumberOfSteps",
// "Direction" (as the slider's), "HandleRect", "OnValueChanged".
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Scrollbar : public Selectable {
 public:
  STRIDEON_COMPONENT_TYPE("Scrollbar")
  void Visit(FieldVisitor& v) override;
  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kBeginDrag | kDrag; }

  Ref<RectTransform> HandleRect;
  SliderDirection Direction = SliderDirection::LeftToRight;
  int NumberOfSteps = 0;
  UiEvent<float> OnValueChanged;

  float Value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float Size() const { return size_; }
  void SetSize(float s);

  void OnPointerDown(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnMove(AxisEventData& e) override;
  void OnEnable() override;

 private:
  void Set(float v, bool notify);
  void UpdateVisuals();
  bool LocalOnBar(const PointerEventData& e, float& n) const;
  int Axis() const { return Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft ? 0 : 1; }
  bool Reversed() const { return Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom; }
  float value_ = 0, size_ = 0.2f;
  float grabOffset_ = 0;
};

}  // namespace engine::ui
