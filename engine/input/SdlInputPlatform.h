#pragma once
// The cursor calls of the input layer on an SDL window: the one given, or else
// the window that has the keyboard or the mouse.
#include <SDL.h>

#include "engine/input/InputPlatform.h"

namespace engine {

class SdlInputPlatform : public InputPlatform {
 public:
  explicit SdlInputPlatform(SDL_Window* window) : window_(window) {}
  void SetCursorVisible(bool visible) override;
  bool CursorVisible() const override;
  void WarpCursor(Vec2 position) override;
  void SetWindowGrab(bool grab) override;
  bool WindowGrab() const override;

 private:
  SDL_Window* Window() const;
  SDL_Window* window_;
};

}  // namespace engine
