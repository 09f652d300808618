#pragma once
// The device feedback the task flow asks for: whether the player's settings allow
// vibration (the settings record's Vibration, read at each call) and the device's
// vibration (AndroidVibration: on the desktop a rumble of the current gamepad). Tests
// replace either. Main thread only.
#include <functional>

namespace Varnholt::Strideon::IO {

struct DeviceFeedback {
  // The settings' vibration switch.
  static std::function<bool()> Vibration;
  // Vibrates for `milliseconds` at `amplitude` (1..255); `cancel` stops a running one first.
  static std::function<void(long milliseconds, int amplitude, bool cancel)> Vibrate;

  // The real switch and vibration again.
  static void ResetForTests();
};

}  // namespace Varnholt::Strideon::IO
