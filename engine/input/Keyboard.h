#pragma once
// The keyboard, by physical key (SDL scancode): "<Keyboard>/w" is the key at the
// W position whatever the layout. Also the synthetic "shift", "ctrl", "alt" and
// "meta" (either side).
#include <SDL_scancode.h>

#include "engine/input/InputDevice.h"

namespace engine {

class Keyboard : public InputDevice {
 public:
  Keyboard();
  // The control of a scancode, or null for a key the keyboard does not list.
  InputControl* Key(SDL_Scancode code) const;

  // Name, display name and scancode of every listed key.
  struct KeyInfo {
    const char* name;
    const char* display;
    SDL_Scancode code;
  };
  static const std::vector<KeyInfo>& Keys();

 private:
  std::vector<InputControl*> byScancode_;
};

}  // namespace engine
