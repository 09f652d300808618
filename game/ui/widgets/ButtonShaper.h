#pragma once
// Animates the roundness (pixels-per-unit multiplier) of a set of images toward
// SelectedRoundness while the pointer is over the element and toward NormalRoundness after
// it leaves. Each step moves every image by the share real frame time / TransitionTime of
// the remaining way; once the first image is within 0.1 of the target all snap to it.
#include <vector>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/EventData.h"
#include "engine/ui/Image.h"

namespace Varnholt::Strideon::UI {

class ButtonShaper : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("ButtonShaper")

  std::vector<engine::Ref<engine::ui::Image>> Images;
  float TransitionTime = 1;
  float SelectedRoundness = 1;
  float NormalRoundness = 1;

  void Visit(engine::FieldVisitor& v) override;
  unsigned HandledEvents() const override { return engine::ui::kPointerEnter | engine::ui::kPointerExit; }
  void OnPointerEnter(engine::PointerEventData&) override { Animate(SelectedRoundness); }
  void OnPointerExit(engine::PointerEventData&) override { Animate(NormalRoundness); }
  bool Animating() const;

 private:
  void Animate(float target);
  engine::Routine AnimateRoundness(float targetRoundness);
  engine::RoutineHandle roundnessRoutine_;
};

}  // namespace Varnholt::Strideon::UI
