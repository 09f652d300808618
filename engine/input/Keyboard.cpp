/*
 * Builds the table of listed keys once and gives the keyboard device one button control per entry,
 * plus derived buttons that stand for either of a left and right pair. Each entry ties a path name
 * and a display text to an SDL scancode; the constructor turns the scancode into an index in a
 * lookup vector, through which event code finds the control to write. The table must list both
 * keys of a pair before the constructor derives a button from them.
 */
#include "engine/input/Keyboard.h"

namespace engine {

// Built by the lambda on the first call and shared by every later one, so the returned reference
// stays valid. The entries hold bare pointers, which is fine because they point at string
// literals; a name composed at run time would dangle.
const std::vector<Keyboard::KeyInfo>& Keyboard::Keys() {
  static const std::vector<KeyInfo> keys = [] {
    std::vector<KeyInfo> k;
    static const char* letters[] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                    "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                    "s", "t", "u", "v", "w", "x", "y", "z"};
    static const char* upper[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I",
                                  "J", "K", "L", "M", "N", "O", "P", "Q", "R",
                                  "S", "T", "U", "V", "W", "X", "Y", "Z"};
    // SDL numbers the letter scancodes A to Z without gaps, so the offset in the array is the
    // offset from A: i = 22 gives "w" and SDL_SCANCODE_W. Both arrays must keep alphabetical
    // order.
    for (int i = 0; i < 26; ++i)
      k.push_back({letters[i], upper[i], static_cast<SDL_Scancode>(SDL_SCANCODE_A + i)});
    static const char* digits[] = {"digit1", "digit2", "digit3", "digit4", "digit5",
                                   "digit6", "digit7", "digit8", "digit9", "digit0"};
    static const char* digitText[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    // SDL places 0 after 9, as on the keyboard row, which is why "digit0" comes last: i = 9 gives
    // SDL_SCANCODE_1 + 9, the scancode of 0. Sorting the names numerically would shift every
    // digit.
    for (int i = 0; i < 10; ++i)
      k.push_back({digits[i], digitText[i], static_cast<SDL_Scancode>(SDL_SCANCODE_1 + i)});
    static const char* fkeys[] = {"f1", "f2", "f3", "f4", "f5", "f6",
                                  "f7", "f8", "f9", "f10", "f11", "f12"};
    static const char* fText[] = {"F1", "F2", "F3", "F4", "F5", "F6",
                                  "F7", "F8", "F9", "F10", "F11", "F12"};
    // Only F1 to F12 are consecutive in SDL, so F13 and above could not be added by just raising
    // the limit.
    for (int i = 0; i < 12; ++i)
      k.push_back({fkeys[i], fText[i], static_cast<SDL_Scancode>(SDL_SCANCODE_F1 + i)});
    static const char* numpad[] = {"numpad1", "numpad2", "numpad3", "numpad4", "numpad5",
                                   "numpad6", "numpad7", "numpad8", "numpad9", "numpad0"};
    static const char* numpadText[] = {"Numpad 1", "Numpad 2", "Numpad 3", "Numpad 4",
                                       "Numpad 5", "Numpad 6", "Numpad 7", "Numpad 8",
                                       "Numpad 9", "Numpad 0"};
    // The keypad follows the same order as the digit row, with 0 after 9, so i = 9 lands on
    // SDL_SCANCODE_KP_0.
    for (int i = 0; i < 10; ++i)
      k.push_back({numpad[i], numpadText[i], static_cast<SDL_Scancode>(SDL_SCANCODE_KP_1 + i)});
    // Keys whose scancodes form no handy run are paired by hand, so their order here has no
    // bearing on which scancode they get.
    const KeyInfo rest[] = {
        {"space", "Space", SDL_SCANCODE_SPACE},
        {"enter", "Enter", SDL_SCANCODE_RETURN},
        {"escape", "Escape", SDL_SCANCODE_ESCAPE},
        {"backspace", "Backspace", SDL_SCANCODE_BACKSPACE},
        {"tab", "Tab", SDL_SCANCODE_TAB},
        {"leftShift", "Left Shift", SDL_SCANCODE_LSHIFT},
        {"rightShift", "Right Shift", SDL_SCANCODE_RSHIFT},
        {"leftCtrl", "Left Control", SDL_SCANCODE_LCTRL},
        {"rightCtrl", "Right Control", SDL_SCANCODE_RCTRL},
        {"leftAlt", "Left Alt", SDL_SCANCODE_LALT},
        {"rightAlt", "Right Alt", SDL_SCANCODE_RALT},
        {"leftMeta", "Left System", SDL_SCANCODE_LGUI},
        {"rightMeta", "Right System", SDL_SCANCODE_RGUI},
        {"contextMenu", "Context Menu", SDL_SCANCODE_APPLICATION},
        {"upArrow", "Up Arrow", SDL_SCANCODE_UP},
        {"downArrow", "Down Arrow", SDL_SCANCODE_DOWN},
        {"leftArrow", "Left Arrow", SDL_SCANCODE_LEFT},
        {"rightArrow", "Right Arrow", SDL_SCANCODE_RIGHT},
        {"semicolon", ";", SDL_SCANCODE_SEMICOLON},
        {"quote", "'", SDL_SCANCODE_APOSTROPHE},
        {"comma", ",", SDL_SCANCODE_COMMA},
        {"period", ".", SDL_SCANCODE_PERIOD},
        {"slash", "/", SDL_SCANCODE_SLASH},
        {"backslash", "\\", SDL_SCANCODE_BACKSLASH},
        {"leftBracket", "[", SDL_SCANCODE_LEFTBRACKET},
        {"rightBracket", "]", SDL_SCANCODE_RIGHTBRACKET},
        {"minus", "-", SDL_SCANCODE_MINUS},
        {"equals", "=", SDL_SCANCODE_EQUALS},
        {"backquote", "`", SDL_SCANCODE_GRAVE},
        {"capsLock", "Caps Lock", SDL_SCANCODE_CAPSLOCK},
        {"numLock", "Num Lock", SDL_SCANCODE_NUMLOCKCLEAR},
        {"scrollLock", "Scroll Lock", SDL_SCANCODE_SCROLLLOCK},
        {"printScreen", "Print Screen", SDL_SCANCODE_PRINTSCREEN},
        {"pause", "Pause", SDL_SCANCODE_PAUSE},
        {"insert", "Insert", SDL_SCANCODE_INSERT},
        {"delete", "Delete", SDL_SCANCODE_DELETE},
        {"home", "Home", SDL_SCANCODE_HOME},
        {"end", "End", SDL_SCANCODE_END},
        {"pageUp", "Page Up", SDL_SCANCODE_PAGEUP},
        {"pageDown", "Page Down", SDL_SCANCODE_PAGEDOWN},
        {"numpadEnter", "Numpad Enter", SDL_SCANCODE_KP_ENTER},
        {"numpadPlus", "Numpad +", SDL_SCANCODE_KP_PLUS},
        {"numpadMinus", "Numpad -", SDL_SCANCODE_KP_MINUS},
        {"numpadMultiply", "Numpad *", SDL_SCANCODE_KP_MULTIPLY},
        {"numpadDivide", "Numpad /", SDL_SCANCODE_KP_DIVIDE},
        {"numpadPeriod", "Numpad .", SDL_SCANCODE_KP_PERIOD},
        {"numpadEquals", "Numpad =", SDL_SCANCODE_KP_EQUALS},
    };
    for (const KeyInfo& r : rest) k.push_back(r);
    return k;
  }();
  return keys;
}

// The vector has one entry per possible scancode, null until a listed key fills it, so a lookup is
// a plain index.
Keyboard::Keyboard() : InputDevice("Keyboard", "Keyboard"), byScancode_(SDL_NUM_SCANCODES, nullptr) {
  for (const KeyInfo& k : Keys()) byScancode_[k.code] = &AddLeaf(k.name, k.display, "", ControlType::Button);
  // Adds a button computed from two existing leaves. It reads their pointers at the time of the
  // call, so it must run after the loop above has filled both entries.
  auto either = [&](const char* name, const char* display, SDL_Scancode a, SDL_Scancode b) {
    AddDerived(name, display, "", ControlType::Button, ControlSource::AnyOf,
               {byScancode_[a], byScancode_[b]});
  };
  either("shift", "Shift", SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT);
  either("ctrl", "Control", SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL);
  either("alt", "Alt", SDL_SCANCODE_LALT, SDL_SCANCODE_RALT);
  either("meta", "System", SDL_SCANCODE_LGUI, SDL_SCANCODE_RGUI);
}

InputControl* Keyboard::Key(SDL_Scancode code) const {
  // Scancodes arrive straight from events, so the range is checked before indexing. A code in
  // range but not listed yields null as well, and callers have to test for it.
  if (code < 0 || code >= SDL_NUM_SCANCODES) return nullptr;
  return byScancode_[code];
}

}  // namespace engine
