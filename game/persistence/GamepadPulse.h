#pragma once
// A timed rumble of a gamepad: both motors run at a speed for a real-time span, then the
// pad is put back as the pulse found it. A pulse never lowers a speed another caller set
// (each motor runs at the higher of the two), and at its end it restores the speeds it
// found only if nobody changed them meanwhile. A newer pulse replaces a running one.
// The end is a real-time routine on the clock (a paused game does not hold it back);
// without a clock no pulse starts. Main thread only.
#include "engine/input/Gamepad.h"
#include "engine/routine/Routine.h"

namespace Varnholt::Utils {

class GamepadPulse {
 public:
  // Starts a pulse of `speed` (0..1) on `pad` for `seconds`; false when none started.
  static bool Start(engine::Gamepad& pad, float speed, double seconds);
  // Ends a running pulse now.
  static void Cancel();
  static bool Running();
};

}  // namespace Varnholt::Utils
