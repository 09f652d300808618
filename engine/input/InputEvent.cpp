/*
 * Builds state and delta events and folds them into state records. The factories reject a record
 * of the wrong size or a write to a derived control, and store the device's id rather than a
 * pointer to it. InputSystem applies an event twice: to the queued state when it is queued, then
 * to a copy of the visible state when it is processed.
 */
#include "engine/input/InputEvent.h"

#include <stdexcept>

#include "engine/input/InputDevice.h"

namespace engine {

InputEvent InputEvent::StateEvent(const InputDevice& device, DeviceState state, double time) {
  if (static_cast<int>(state.size()) != device.SlotCount())
    throw std::invalid_argument("state record of the wrong size for " + device.Layout());
  InputEvent e;
  e.type_ = InputEventType::State;
  e.deviceId_ = device.Id();
  e.time_ = time;
  e.state_ = std::move(state);
  return e;
}

InputEvent InputEvent::DeltaEvent(const InputControl& control, Vec2 value, double time) {
  if (control.Source() != ControlSource::Leaf)
    throw std::invalid_argument("only leaf controls can be written: " + control.Path());
  InputEvent e;
  e.type_ = InputEventType::Delta;
  e.deviceId_ = control.Device().Id();
  e.time_ = time;
  e.writes_.push_back({control.Slot(), value});
  return e;
}

void InputEvent::ApplyTo(DeviceState& state) const {
  if (type_ == InputEventType::State) {
    // A record of another size is ignored, so an event can't change a device's slot count.
    if (state_.size() == state.size()) state = state_;
    return;
  }
  for (const auto& [slot, value] : writes_)
    if (slot >= 0 && slot < static_cast<int>(state.size())) state[slot] = value;
}

std::vector<const InputControl*> InputEvent::ChangedControls(float minMagnitude) const {
  std::vector<const InputControl*> out;
  if (!changed_ || !after_) return out;
  // With a threshold of 0 the magnitude isn't tested, so controls released to rest are listed too.
  for (const InputControl* c : *changed_)
    if (minMagnitude <= 0.0f || c->MagnitudeFrom(*after_) >= minMagnitude) out.push_back(c);
  return out;
}

float InputEvent::MagnitudeAfter(const InputControl& control) const {
  return after_ ? control.MagnitudeFrom(*after_) : 0.0f;
}

}  // namespace engine
