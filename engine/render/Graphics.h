#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/platform/Window.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer;

// The process's graphics: the window and its OpenGL renderer when one is
// open, otherwise a null renderer (headless runs and tests), so code that
// renders, reads the screen or asks for its size works the same either way.
class Graphics {
 public:
  // The renderer frames go to.
  static IRenderer& Renderer();
  static bool Headless();

  // Opens the window and its renderer; false, with the reason in *error,
  // when there is no display or no OpenGL 3.3. The null renderer stays then.
  static bool OpenWindow(const WindowSettings& settings, std::string* error = nullptr);
  // Back to the null renderer.
  static void CloseWindow();
  static Window* GetWindow();

  // The screen as the game sees it: the render resolution.
  static glm::ivec2 ScreenSize();
  // Lines of the screen buffer (0: the window's own height, never more). The
  // window keeps its size; the picture is scaled to it. Headless, it sets the
  // null screen's height at the same aspect ratio.
  static void SetRenderHeight(int lines);
  static int RenderHeight();
  // Windowed or borderless full screen (no monitor mode change). Ignored headless.
  static void SetWindowMode(WindowMode mode);

  // Quality settings (the shadow switch and the like) and the scene's ambient
  // light; they survive a change of renderer.
  static RenderSettings& Settings();
  static Color& AmbientLight();

  // The screen as last rendered (rows top to bottom).
  static Image CaptureScreen();

  // Closes any window and restores every default (tests).
  static void Reset();
};

}  // namespace engine
