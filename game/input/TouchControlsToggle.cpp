/*
 * Follows the input event stream and switches one object on or off when the device in use changes.
 * The handler remembers a device only after its event has passed the focus and noise tests, so an
 * ignored event does not stop a later one from the same device from counting.
 */
#include "game/input/TouchControlsToggle.h"

#include "engine/input/InputSystem.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::TouchControlsToggle, "TouchControlsToggle");

namespace Varnholt::Strideon::Gameplay::Controls {

void TouchControlsToggle::Visit(engine::FieldVisitor& v) { v.Field("TouchControls", TouchControls); }

void TouchControlsToggle::Awake() { engine::InputSystem::Get().onEvent.Add(this, &TouchControlsToggle::OnInputEvent); }

void TouchControlsToggle::OnDestroy() {
  engine::InputSystem::Get().onEvent.Remove(this, &TouchControlsToggle::OnInputEvent);
}

void TouchControlsToggle::OnInputEvent(engine::InputEvent& event, engine::InputDevice& device) {
  // The cheap tests first: this handler sees every event of every device.
  if (device.Id() == lastDevice) return;
  engine::InputSystem& in = engine::InputSystem::Get();
  if (!in.HasFocus()) return;
  if (event.IsStateEvent() && event.ChangedControls(kNoise).empty()) return;
  // Stored before the object is looked up, so a missing TouchControls still leaves LastDeviceId
  // correct and later events of this device end at the first test.
  lastDevice = device.Id();
  engine::GameObject* controls = TouchControls.Get();
  if (!controls) return;
  if (&device == in.CurrentTouchscreen())
    controls->SetActive(true);
  else if (&device == in.CurrentKeyboard() || &device == in.CurrentGamepad())
    controls->SetActive(false);
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
