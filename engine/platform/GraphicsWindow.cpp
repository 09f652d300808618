/*
 * Hands a created window over to Graphics, which owns it from then on; Get finds it again by a
 * cast that gives null for any other surface.
 */
#include "engine/platform/GraphicsWindow.h"

#include "engine/render/Graphics.h"

namespace engine {

bool GraphicsWindow::Open(const WindowSettings& settings, std::string* error) {
  // The old window goes first, so a failed Create leaves none open.
  Close();
  auto w = Window::Create(settings, error);
  if (!w) return false;
  Graphics::UseSurface(std::move(w), settings.mode == WindowMode::BorderlessFullscreen);
  return true;
}

void GraphicsWindow::Close() { Graphics::ReleaseSurface(); }

Window* GraphicsWindow::Get() { return dynamic_cast<Window*>(Graphics::Surface()); }

}  // namespace engine
