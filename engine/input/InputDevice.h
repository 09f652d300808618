#pragma once
// Base of every input device: a layout name ("Keyboard", "Mouse", "Gamepad",
// "Touchscreen"), a list of controls and a state record. Devices are owned by the
// InputSystem; state changes reach them as queued events (InputSystem::QueueEvent).
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/InputControl.h"

namespace engine {

class InputSystem;

class InputDevice {
 public:
  InputDevice(std::string layout, std::string name);
  virtual ~InputDevice() = default;
  InputDevice(const InputDevice&) = delete;
  InputDevice& operator=(const InputDevice&) = delete;

  const std::string& Layout() const { return layout_; }
  // Product name ("Keyboard", or the controller's name).
  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  // Unique per process; 0 until the device is added to the input system.
  int Id() const { return id_; }
  bool Added() const { return id_ != 0; }

  const std::vector<std::unique_ptr<InputControl>>& Controls() const { return controls_; }
  // A control by its path inside the device ("w", "dpad/left"), case-insensitive; null if none.
  InputControl* FindControl(std::string_view name) const;
  // Like FindControl, but a missing name is a std::out_of_range error.
  InputControl& operator[](std::string_view name) const;

  // The state that actions and readers see (as of the last processed event).
  const DeviceState& State() const { return state_; }
  // The state as it stood when the current input update began (before its events):
  // comparing it with State() tells what changed this frame.
  const DeviceState& PreviousState() const { return previousState_; }
  // The state after every event queued so far: the base for building the next event.
  DeviceState CopyState() const { return queuedState_; }
  int SlotCount() const { return static_cast<int>(state_.size()); }

  // Called at the start of each input update, before events; a device may reset
  // per-frame values there (the mouse's motion and scroll) by returning a change.
  virtual bool BeginUpdate(DeviceState& /*next*/) { return false; }

 protected:
  InputControl& AddLeaf(const std::string& name, const std::string& display,
                        const std::string& shortDisplay, ControlType type);
  InputControl& AddDerived(const std::string& name, const std::string& display,
                           const std::string& shortDisplay, ControlType type, ControlSource source,
                           std::vector<const InputControl*> inputs);
  // "<stick>/up", "down", "left", "right", "x", "y".
  void AddVectorChildren(const InputControl& stick);

 private:
  friend class InputSystem;
  std::string layout_;
  std::string name_;
  int id_ = 0;
  std::vector<std::unique_ptr<InputControl>> controls_;
  DeviceState state_;
  DeviceState previousState_;
  DeviceState queuedState_;
};

// Case-insensitive comparison used for control paths and layout names.
bool InputNameEquals(std::string_view a, std::string_view b);

}  // namespace engine
