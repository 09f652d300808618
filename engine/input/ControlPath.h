#pragma once
// Binding paths: "<Layout>/control/child", for example "<Keyboard>/leftShift",
// "<Gamepad>/dpad/left". Names compare case-insensitively.
#include <string>
#include <string_view>

namespace engine {

class InputDevice;
class InputControl;

struct ControlPath {
  bool valid = false;
  std::string layout;   // "Keyboard"
  std::string control;  // "leftShift", "dpad/left"

  static ControlPath Parse(std::string_view path);
  bool MatchesDevice(const InputDevice& device) const;
  bool Matches(const InputControl& control) const;
};

// A device of each layout that is never added to the input system, for looking
// up display names of paths whatever devices are connected. Null for an unknown layout.
const InputDevice* LayoutPrototype(std::string_view layout);

}  // namespace engine
