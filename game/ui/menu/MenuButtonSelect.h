#pragma once
// The highlight of a main-menu button: on gaining the selection or the pointer it grows to
// SelectedHeight and tints its image toward SelectedColor over TransitionDuration
// (EaseOutCubic for the height, linear for the colour), plays "Select", and its image's
// texture scrolls sideways by Speed texture units a second; on losing them, or when the
// component is disabled, it shrinks and tints back while the scroll eases to the nearest
// whole offset (halves to the even one) and is then reset to 0.
//
// The animations run on the clock's object, so a return started as the button's object is
// switched off runs to its end; each new one stops the previous one first and starts from
// where it stood. They hold the button's rectangle and image by weak reference and end
// quietly when those are gone. Without a clock nothing animates. Main thread only.
#include "engine/math/Math.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventData.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

namespace Varnholt::Strideon::UI {

class MenuButtonSelect : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("MenuButtonSelect")

  bool Active = true;
  engine::Ref<engine::ui::RawImage> Image;
  float Speed = 1;
  float TransitionDuration = 0.2f;
  engine::Ref<engine::ui::RectTransform> Transform;
  float StartingHeight = 0;
  float SelectedHeight = 0;
  engine::Vec4 StartingColor{1, 1, 1, 1};
  engine::Vec4 SelectedColor{1, 1, 1, 1};

  bool Highlighted() const { return highlighted_; }

  unsigned HandledEvents() const override {
    return engine::ui::kSelect | engine::ui::kDeselect | engine::ui::kPointerEnter | engine::ui::kPointerExit;
  }
  void OnSelect(engine::BaseEventData&) override { Highlight(); }
  void OnDeselect(engine::BaseEventData&) override { Unhighlight(); }
  void OnPointerEnter(engine::PointerEventData&) override { Highlight(); }
  void OnPointerExit(engine::PointerEventData&) override { Unhighlight(); }

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDisable() override { Unhighlight(); }
  void Update() override;

 private:
  void Highlight();
  void Unhighlight();
  static engine::Routine AnimateButton(engine::RoutineHandle previous, engine::Ref<engine::ui::RectTransform> rect,
                                       engine::Ref<engine::ui::RawImage> image, float targetHeight,
                                       engine::Vec4 targetColor, float duration, bool resetScroll);

  engine::Ref<engine::ui::Button> button_;
  bool highlighted_ = false;
  engine::RoutineHandle activeTransition_{};
};

}  // namespace Varnholt::Strideon::UI
