#pragma once
// Shows the on-screen controls only while the touchscreen is the device used last: the
// first counting input of the touchscreen after another device activates
// `TouchControls`, one of the keyboard or the gamepad deactivates it, any other device
// (a mouse) leaves it as it is. Inputs without the focus count for nothing; a full
// state whose controls all moved less than 0.01 (a stick drifting at rest) does not
// count either. The device used last is kept by id, so an unplugged device leaves
// nothing behind.
//
// It watches every input event from its creation to its destruction, also while
// disabled. Serialized field: "TouchControls". Main thread only.
#include "engine/input/InputEvent.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {
class InputDevice;
}

namespace Varnholt::Strideon::Gameplay::Controls {

class TouchControlsToggle : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("TouchControlsToggle")

  engine::Ref<engine::GameObject> TouchControls;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnDestroy() override;

  void OnInputEvent(engine::InputEvent& event, engine::InputDevice& device);
  // The id of the device whose input counted last; 0 for none.
  int LastDeviceId() const { return lastDevice; }

  static constexpr float kNoise = 0.01f;

 private:
  int lastDevice = 0;
};

}  // namespace Varnholt::Strideon::Gameplay::Controls
