#pragma once
// One event of a device: a full state record ("STAT") or a change of some of its
// controls ("DLTA"). Handlers of the input system's event stream see the event
// before the device's state takes it, and can ask which controls it changes.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/input/InputControl.h"

namespace engine {

enum class InputEventType : uint32_t {
  State = 0x53544154,  // 'STAT'
  Delta = 0x444C5441,  // 'DLTA'
};

class InputEvent {
 public:
  static InputEvent StateEvent(const InputDevice& device, DeviceState state, double time);
  static InputEvent DeltaEvent(const InputControl& control, Vec2 value, double time);

  InputEventType Type() const { return type_; }
  bool IsStateEvent() const { return type_ == InputEventType::State; }
  int DeviceId() const { return deviceId_; }
  double Time() const { return time_; }

  // The controls whose value this event changes, with their value after it at
  // least `minMagnitude` in size (0 keeps every changed control). Only known
  // while the event is being processed; empty before and after.
  std::vector<const InputControl*> ChangedControls(float minMagnitude = 0.0f) const;
  // A control's magnitude after this event (0 outside processing).
  float MagnitudeAfter(const InputControl& control) const;
  // A handler may mark the event handled: the device's state then ignores it.
  bool Handled() const { return handled_; }
  void SetHandled(bool on = true) { handled_ = on; }

  // Written by the game itself (InputSystem::WriteState, WriteControl: a virtual
  // mouse), not sent by a device: rebinding never takes a control from it.
  bool Written() const { return written_; }

  // The state record after this event, from the state before it.
  void ApplyTo(DeviceState& state) const;

 private:
  friend class InputSystem;
  InputEventType type_ = InputEventType::Delta;
  int deviceId_ = 0;
  double time_ = 0.0;
  DeviceState state_;                       // STAT
  std::vector<std::pair<int, Vec2>> writes_;  // DLTA: slot, value
  bool handled_ = false;
  bool written_ = false;
  const std::vector<const InputControl*>* changed_ = nullptr;
  const DeviceState* after_ = nullptr;
};

}  // namespace engine
