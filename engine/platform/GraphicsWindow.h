#pragma once
// The game's window as the surface the graphics draw on.
#include <string>

#include "engine/platform/Window.h"

namespace engine {

class GraphicsWindow {
 public:
  // Opens the window and gives it to the graphics; false, with the reason in
  // *error, when there is no display or no OpenGL 3.3. The null renderer stays then.
  static bool Open(const WindowSettings& settings, std::string* error = nullptr);
  // Back to the null renderer; the window closes.
  static void Close();
  // The open window, or null.
  static Window* Get();
};

}  // namespace engine
