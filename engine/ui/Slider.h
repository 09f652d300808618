#pragma once
// A value in a range set by dragging along the slider or by navigation; the
// fill and the handle show it. A value set from code is clamped (and rounded
// when whole numbers are on) and notifies only when it changes.
// Serialized fields: the selectable's, "MinValue", "MaxValue", "WholeNumbers",
// "Value", "Direction" (0 left to right, 1 right to left, 2 bottom to top,
// 3 top to bottom), "FillRect", "HandleRect", "OnValueChanged".
#include <cstdint>
#include <utility>

#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

enum class SliderDirection { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
constexpr std::pair<int64_t, int64_t> EnumLimits(SliderDirection) { return {0, 3}; }

class Slider : public Selectable {
 public:
  STRIDEON_COMPONENT_TYPE("Slider")
  void Visit(FieldVisitor& v) override;
  unsigned HandledEvents() const override { return Selectable::HandledEvents() | kBeginDrag | kDrag; }

  Ref<RectTransform> FillRect;
  Ref<RectTransform> HandleRect;
  SliderDirection Direction = SliderDirection::LeftToRight;
  UiEvent<float> OnValueChanged;

  float MinValue() const { return min_; }
  float MaxValue() const { return max_; }
  bool WholeNumbers() const { return whole_; }
  void SetRange(float min, float max);
  void SetWholeNumbers(bool on);
  float Value() const { return value_; }
  void SetValue(float v) { Set(v, true); }
  void SetValueWithoutNotify(float v) { Set(v, false); }
  float NormalizedValue() const;
  void SetNormalizedValue(float n);

  void OnPointerDown(PointerEventData& e) override;
  void OnDrag(PointerEventData& e) override;
  void OnBeginDrag(PointerEventData&) override {}
  void OnMove(AxisEventData& e) override;
  void OnEnable() override;
  void OnRectTransformDimensionsChange() override { UpdateVisuals(); }

 private:
  void Set(float v, bool notify);
  float Clamped(float v) const;
  void UpdateVisuals();
  void FromPointer(const PointerEventData& e);
  int Axis() const { return Direction == SliderDirection::LeftToRight || Direction == SliderDirection::RightToLeft ? 0 : 1; }
  bool Reversed() const { return Direction == SliderDirection::RightToLeft || Direction == SliderDirection::TopToBottom; }

  float min_ = 0, max_ = 1, value_ = 0;
  bool whole_ = false;
};

}  // namespace engine::ui
