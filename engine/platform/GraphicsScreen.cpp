/*
 * Forwards each screen call to the static Graphics functions and holds no state of its own, so the
 * size is read afresh every time.
 */
#include "engine/platform/GraphicsScreen.h"

#include "engine/render/Graphics.h"

namespace engine {

int GraphicsScreen::Width() const { return Graphics::ScreenSize().x; }
int GraphicsScreen::Height() const { return Graphics::ScreenSize().y; }
bool GraphicsScreen::FullScreen() const { return Graphics::FullScreen(); }

void GraphicsScreen::SetResolution(int width, int height, bool fullScreen) {
  Graphics::SetResolution(width, height, fullScreen);
}

void GraphicsScreen::SetKeepAwake(bool keepAwake) { Graphics::SetKeepScreenOn(keepAwake); }

}  // namespace engine
