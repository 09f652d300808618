#pragma once
// The device feedback the task flow asks for: whether the player's settings allow
// vibration, and the phone's vibration. Until the settings and the device services are
// there, vibration is on and vibrating does nothing. Main thread only.
#include <functional>

namespace Varnholt::Strideon::IO {

struct DeviceFeedback {
  // The settings' vibration switch.
  static inline std::function<bool()> Vibration = [] { return true; };
  // Vibrates for `milliseconds` at `amplitude` (1..255); `cancel` stops a running one first.
  static inline std::function<void(long milliseconds, int amplitude, bool cancel)> Vibrate = [](long, int, bool) {};

  static void ResetForTests() {
    Vibration = [] { return true; };
    Vibrate = [](long, int, bool) {};
  }
};

}  // namespace Varnholt::Strideon::IO
