#pragma once
// Injecting device input in tests: each call queues one state event that the
// next input update processes.
#include <string>

#include "engine/input/Input.h"

namespace engine::test {

// Sets one control of `device` (a key or button: 0 or 1; an axis: its value).
inline void QueueControl(InputDevice& device, const std::string& control, float value) {
  DeviceState s = device.CopyState();
  s[device[control].Slot()] = Vec2(value, 0.0f);
  InputSystem::Get().QueueStateEvent(device, s);
}

// A raw stick deflection; the pad applies its radial dead zone.
inline void QueueStick(Gamepad& pad, bool left, Vec2 raw) {
  DeviceState s = pad.CopyState();
  pad.WriteRawStick(s, left, raw);
  InputSystem::Get().QueueStateEvent(pad, s);
}

}  // namespace engine::test
