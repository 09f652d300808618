#pragma once
// The process-wide input system: owns the devices, queues their events and, once
// per frame in Update, applies them, drives the enabled actions, feeds running
// interactive rebindings and raises the after-update notification.
//
// One update: per-frame values reset (mouse motion, touch phases); initial-state
// checks of actions enabled since the last update; every queued event in order
// (each raised on `onEvent` first, then written to its device, then the actions
// bound to the controls it changed are evaluated); rebinding time-outs; then
// `onAfterUpdate`. Events queued while the update runs are processed in it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/ScratchVectors.h"

#include "engine/input/Gamepad.h"
#include "engine/input/InputCallback.h"
#include "engine/input/InputDevice.h"
#include "engine/input/InputEvent.h"
#include "engine/input/InputPlatform.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace engine {

class InputAction;
class InputRebindingOperation;

enum class InputDeviceChange { Added, Removed };

class InputSystem {
 public:
  static InputSystem& Get();

  // Back to a fresh system: no devices, no queued events, every action disabled,
  // no handlers, the headless platform, focus on, the real clock. For tests.
  void Reset();

  template <class T, class... A>
  T& AddDevice(A&&... args) {
    return static_cast<T&>(AddDevice(std::make_unique<T>(std::forward<A>(args)...)));
  }
  InputDevice& AddDevice(std::unique_ptr<InputDevice> device);
  // Drops the device's queued events; actions it drove are re-evaluated (and canceled).
  void RemoveDevice(InputDevice& device);
  const std::vector<std::unique_ptr<InputDevice>>& Devices() const { return devices_; }
  InputDevice* FindDevice(int id) const;

  // The device of each kind that was added or used last; null when there is none.
  Keyboard* CurrentKeyboard() const { return keyboard_; }
  Mouse* CurrentMouse() const { return mouse_; }
  Gamepad* CurrentGamepad() const { return gamepad_; }
  Touchscreen* CurrentTouchscreen() const { return touchscreen_; }
  // The pointing device (mouse or touchscreen) that moved or pressed last; the first one
  // added until then; null when there is none.
  InputDevice* CurrentPointer() const { return pointer_; }

  // Queued events are processed by the next Update (or the running one).
  void QueueEvent(InputEvent event);
  void QueueStateEvent(InputDevice& device, DeviceState state);
  // A copy of the device's state with every queued event applied, the base of a
  // state event to queue; its storage is that of an event already processed, so
  // a stream of state events does not allocate.
  DeviceState CopyQueuedState(const InputDevice& device);
  void QueueDeltaEvent(const InputControl& control, Vec2 value);
  void QueueDeltaEvent(const InputControl& control, float value) { QueueDeltaEvent(control, Vec2(value, 0.0f)); }
  // Writing device state: processed at once (inside a running update, right after
  // the event being processed), so readers see it immediately.
  void WriteState(InputDevice& device, DeviceState state);
  void WriteControl(const InputControl& control, Vec2 value);
  void WriteControl(const InputControl& control, float value) { WriteControl(control, Vec2(value, 0.0f)); }

  void Update();
  // Counts updates; "this frame" queries of actions compare against it.
  uint64_t UpdateCount() const { return updateCount_; }

  // Seconds: the engine's unscaled time (so headless runs repeat exactly);
  // tests install their own clock.
  double Time() const;
  void SetTimeSource(std::function<double()> clock) { clock_ = std::move(clock); }

  bool HasFocus() const { return focus_; }
  void SetFocus(bool focus) { focus_ = focus; }

  InputPlatform& Platform() { return *platform_; }
  void SetPlatform(std::unique_ptr<InputPlatform> platform);

  // Every event of every device, before the device takes it.
  InputCallback<InputEvent&, InputDevice&> onEvent;
  // After every update.
  InputCallback<> onAfterUpdate;
  InputCallback<InputDevice&, InputDeviceChange> onDeviceChange;

  // Every control that a binding path names, over all devices ("<Gamepad>/leftStick").
  std::vector<InputControl*> FindControls(std::string_view path) const;
  // The same into `out` (emptied first), which keeps its storage for the next call.
  void FindControls(std::string_view path, std::vector<InputControl*>& out) const;
  // Changes whenever a device is added or removed.
  uint64_t DeviceVersion() const { return deviceVersion_; }

  // Used by actions and rebinding operations.
  void RegisterEnabledAction(InputAction* action);
  void UnregisterEnabledAction(InputAction* action);
  void RegisterRebinding(std::shared_ptr<InputRebindingOperation> op);
  void UnregisterRebinding(const InputRebindingOperation* op);
  // An action goes away: drops it from the enabled list and stops its rebindings.
  void ForgetAction(InputAction* action);

 private:
  InputSystem();
  void ProcessQueue();
  void ProcessEvent(InputEvent& event, bool raise);
  void MakeCurrent(InputDevice& device);
  void ReevaluateActions();

  std::vector<std::unique_ptr<InputDevice>> devices_;
  DeviceState updateScratch_;
  ScratchVectors<InputAction*> actionPool_;  // snapshots of the enabled actions  // a device's state while its per-frame values return to rest
  // Events not yet processed: queue_[queueHead_] onwards. A vector whose storage
  // stays from frame to frame (a deque takes and frees blocks as events pass).
  std::vector<InputEvent> queue_;
  size_t queueHead_ = 0;
  std::vector<DeviceState> spareStates_;  // the storage of processed state events
  std::vector<InputAction*> enabledActions_;
  std::vector<std::shared_ptr<InputRebindingOperation>> rebindings_;
  std::unique_ptr<InputPlatform> platform_;
  std::function<double()> clock_;
  Keyboard* keyboard_ = nullptr;
  Mouse* mouse_ = nullptr;
  Gamepad* gamepad_ = nullptr;
  Touchscreen* touchscreen_ = nullptr;
  InputDevice* pointer_ = nullptr;
  uint64_t updateCount_ = 0;
  uint64_t deviceVersion_ = 1;
  int nextDeviceId_ = 1;
  bool focus_ = true;
  bool processing_ = false;
};

}  // namespace engine
