#include "engine/input/SdlInputPlatform.h"

#include "engine/render/Graphics.h"

namespace engine {

SDL_Window* SdlInputPlatform::Window() const {
  if (window_) return window_;
  if (SDL_Window* w = SDL_GetKeyboardFocus()) return w;
  return SDL_GetMouseFocus();
}

void SdlInputPlatform::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool SdlInputPlatform::CursorVisible() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void SdlInputPlatform::WarpCursor(Vec2 position) {
  SDL_Window* window = Window();
  if (!window) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  // The position is in the screen buffer's pixels, shown stretched over the whole window.
  const glm::ivec2 screen = Graphics::ScreenSize();
  if (screen.x > 0 && screen.y > 0) position *= Vec2(static_cast<float>(w) / screen.x, static_cast<float>(h) / screen.y);
  // Our y runs up from the bottom edge; SDL's runs down from the top.
  SDL_WarpMouseInWindow(window, static_cast<int>(position.x), h - static_cast<int>(position.y));
}

void SdlInputPlatform::SetWindowGrab(bool grab) {
  if (SDL_Window* window = Window()) SDL_SetWindowGrab(window, grab ? SDL_TRUE : SDL_FALSE);
}

bool SdlInputPlatform::WindowGrab() const {
  SDL_Window* window = Window();
  return window && SDL_GetWindowGrab(window) == SDL_TRUE;
}

}  // namespace engine
