#pragma once
// Keys and buttons read directly by control path ("<Keyboard>/w", "<Gamepad>/buttonSouth"),
// for tools that poll the keyboard without an action map. "Went down" and "went up" compare
// the state after this frame's input update with the state before it; a path that names
// several controls (two keyboards) counts if any of them does. A press and release inside
// one update is not seen.
#include <string_view>

namespace engine {

bool KeyHeld(std::string_view path);
bool KeyWentDown(std::string_view path);
bool KeyWentUp(std::string_view path);

}  // namespace engine
