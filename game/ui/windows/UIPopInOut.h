#pragma once
// The pop-in and pop-out of a UI panel. A pop-in grows the panel from nothing to full size
// along the Spring curve (it overshoots a little and settles) while its opacity rises
// linearly over 0.5 s; a pop-out shrinks it along EaseOutCubic to nothing while its opacity
// falls over 0.25 s, and may switch the panel's object off at the end. Requests never stop
// a running animation: each writes scale and opacity once a frame and the last to end
// leaves its end values. While a pop-out that switches the object off runs (`closing`),
// further requests are ignored; the flag is also cleared when the object goes off before
// that pop-out ends, so the panel can pop again.
// Serialized fields: "FadeGroup", "Transform" (both filled from the own object when
// empty), "PopInOnEnable" (true: every enable starts a pop-in).
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"

namespace Varnholt::Strideon::UI {

class UIPopInOut : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("UIPopInOut")
  static constexpr float kPopInDuration = 0.5f;
  static constexpr float kPopOutDuration = 0.25f;

  engine::Ref<engine::ui::CanvasGroup> FadeGroup;
  engine::Ref<engine::ui::RectTransform> Transform;
  bool PopInOnEnable = true;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  void PopIn();
  void PopOut(bool disable);
  void PopInImmediate();
  void PopOutImmediate();
  bool Closing() const { return closing_; }

  // The animations as routines of any duration (PopIn and PopOut start them with theirs).
  engine::Routine PopInAnimation(float duration);
  engine::Routine PopOutAnimation(float duration, bool disable);

 private:
  void Show(float opacity, float scale);

  bool closing_ = false;
};

}  // namespace Varnholt::Strideon::UI
