#include "engine/platform/GraphicsScreen.h"

#include <SDL.h>

#include "engine/render/Graphics.h"

namespace engine {

int GraphicsScreen::Width() const { return Graphics::ScreenSize().x; }
int GraphicsScreen::Height() const { return Graphics::ScreenSize().y; }

bool GraphicsScreen::FullScreen() const {
  const Window* w = Graphics::GetWindow();
  return w && w->Mode() == WindowMode::BorderlessFullscreen;
}

void GraphicsScreen::SetResolution(int /*width*/, int height, bool fullScreen) {
  // The window, not the caller, decides the width: the monitor's mode stays.
  Graphics::SetWindowMode(fullScreen ? WindowMode::BorderlessFullscreen : WindowMode::Windowed);
  Graphics::SetRenderHeight(height);
}

void GraphicsScreen::SetKeepAwake(bool keepAwake) {
  if (keepAwake) SDL_DisableScreenSaver();
  else SDL_EnableScreenSaver();
}

}  // namespace engine
