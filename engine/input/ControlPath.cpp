/*
 * Splits binding paths into a layout and a control name and compares both with devices and
 * controls, or finds a built-in device of a layout.
 */
#include "engine/input/ControlPath.h"

#include "engine/input/Gamepad.h"
#include "engine/input/InputDevice.h"
#include "engine/input/Keyboard.h"
#include "engine/input/Mouse.h"
#include "engine/input/Touchscreen.h"

namespace engine {

// For "<Gamepad>/dpad/left" close is 8, so layout takes characters 1 to 7 and control starts at
// 10. A malformed path or an empty half leaves valid false.
ControlPath ControlPath::Parse(std::string_view path) {
  ControlPath p;
  if (path.size() < 4 || path[0] != '<') return p;
  size_t close = path.find('>');
  if (close == std::string_view::npos || close + 1 >= path.size() || path[close + 1] != '/') return p;
  p.layout = std::string(path.substr(1, close - 1));
  p.control = std::string(path.substr(close + 2));
  p.valid = !p.layout.empty() && !p.control.empty();
  return p;
}

bool ControlPath::MatchesDevice(const InputDevice& device) const {
  return valid && InputNameEquals(layout, device.Layout());
}

bool ControlPath::Matches(const InputControl& c) const {
  return MatchesDevice(c.Device()) && InputNameEquals(control, c.Name());
}

const InputDevice* LayoutPrototype(std::string_view layout) {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // returned pointer.
  static const Keyboard keyboard;
  static const Mouse mouse;
  static const Gamepad gamepad;
  static const Touchscreen touchscreen;
  for (const InputDevice* d : std::initializer_list<const InputDevice*>{&keyboard, &mouse, &gamepad, &touchscreen})
    if (InputNameEquals(d->Layout(), layout)) return d;
  return nullptr;
}

}  // namespace engine
