#pragma once
// An on-screen button of the touch controls: pointer events set a pressed flag at once,
// and the input system's after-update callback turns each change of that flag into one
// OnDown or OnUp. OnClick follows the UI's click event and is unrelated to the other two.
//
// For now the button has no graphic of its own (its colour change comes with the touch
// controls layer); the flag, the three events and the pointer handlers are complete.
// Main thread only.
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Gameplay::Controls {

class TouchButton : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TouchButton")

  // True from a pointer going down on the button until it goes up or leaves.
  bool IsPressed = false;

  engine::Event<> OnDown;
  engine::Event<> OnUp;
  engine::Event<> OnClick;

  void OnEnable() override;
  void OnDisable() override;
  void OnPointerDown(engine::PointerEventData&) override { IsPressed = true; }
  void OnPointerUp(engine::PointerEventData&) override { IsPressed = false; }
  void OnPointerExit(engine::PointerEventData&) override { IsPressed = false; }
  void OnPointerClick(engine::PointerEventData&) override { OnClick.RaiseUnguarded(); }

  // Called after each input update while enabled: one OnDown or OnUp per change of
  // IsPressed since the previous call.
  void OnAfterInputUpdate();

 private:
  bool wasPressed = false;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
