#pragma once
// An on-screen button of the touch controls: pointer events set a pressed flag at once,
// and the input system's after-update callback turns each change of that flag into one
// OnDown or OnUp, then shows the state on its graphic (highlighted while pressed).
// OnClick follows the UI's click event and is unrelated to the other two.
//
// Disabling keeps the flag and the state last seen; the first callback after re-enabling
// raises what changed meanwhile. The graphic keeps its scene colour until the first
// change. A button without a graphic still raises its events. Main thread only.
//
// Serialized fields: "Graphic", "NormalColor", "HighlightedColor".
#include "engine/core/Event.h"
#include "engine/math/Math.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/ui/Graphic.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class TouchButton : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TouchButton")

  // True from a pointer going down on the button until it goes up or leaves.
  bool IsPressed = false;
  engine::Ref<engine::ui::Graphic> Graphic;
  engine::Vec4 NormalColor{0.0f};
  engine::Vec4 HighlightedColor{0.0f};

  engine::Event<> OnDown;
  engine::Event<> OnUp;
  engine::Event<> OnClick;

  void Visit(engine::FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;
  unsigned HandledEvents() const override;
  void OnPointerDown(engine::PointerEventData&) override { IsPressed = true; }
  void OnPointerUp(engine::PointerEventData&) override { IsPressed = false; }
  void OnPointerExit(engine::PointerEventData&) override { IsPressed = false; }
  void OnPointerClick(engine::PointerEventData&) override { OnClick.RaiseUnguarded(); }

  // Called after each input update while enabled: one OnDown or OnUp per change of
  // IsPressed since the previous call, then the graphic's colour.
  void OnAfterInputUpdate();

 private:
  bool wasPressed = false;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
