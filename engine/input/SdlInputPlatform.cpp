#include "engine/input/SdlInputPlatform.h"

namespace engine {

void SdlInputPlatform::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool SdlInputPlatform::CursorVisible() const { return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE; }

void SdlInputPlatform::WarpCursor(glm::vec2 position) {
  if (!window_) return;
  int w = 0, h = 0;
  SDL_GetWindowSize(window_, &w, &h);
  // Our y runs up from the bottom edge; SDL's runs down from the top.
  SDL_WarpMouseInWindow(window_, static_cast<int>(position.x), h - static_cast<int>(position.y));
}

void SdlInputPlatform::SetWindowGrab(bool grab) {
  if (window_) SDL_SetWindowGrab(window_, grab ? SDL_TRUE : SDL_FALSE);
}

bool SdlInputPlatform::WindowGrab() const { return window_ && SDL_GetWindowGrab(window_) == SDL_TRUE; }

}  // namespace engine
