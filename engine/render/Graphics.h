#pragma once
#include <memory>
#include <string>

#include <glm/vec2.hpp>

#include "engine/render/Image.h"
#include "engine/render/RenderSurface.h"
#include "engine/render/Renderer.h"

namespace engine {

class GlRenderer;

// The process's graphics: a surface (the platform layer's window, see
// GraphicsWindow) and its OpenGL renderer when one is given, otherwise a null
// renderer (headless runs and tests), so code that renders, reads the screen or
// asks for its size works the same either way.
class Graphics {
 public:
  // The renderer frames go to.
  static IRenderer& Renderer();
  static bool Headless();

  // Draws on `surface` (its OpenGL 3.3 context current) from now on, full
  // screen or not as it was made.
  static void UseSurface(std::unique_ptr<IRenderSurface> surface, bool fullScreen);
  // Back to the null renderer; the surface is closed.
  static void ReleaseSurface();
  static IRenderSurface* Surface();

  // The window's own size in pixels (1280 x 720 headless).
  static glm::ivec2 NativeSize();
  // The screen as the game sees it: the render resolution.
  static glm::ivec2 ScreenSize();
  // The screen buffer's size: exactly width x height (each capped at the
  // native size), full screen or windowed. The window keeps its size and the
  // picture is scaled to it; a monitor's own mode is never changed.
  static void SetResolution(int width, int height, bool fullScreen);
  // Lines of the screen buffer at the window's aspect ratio (0: native).
  static void SetRenderHeight(int lines);
  static const RenderResolution& Resolution();
  // Factors of the scalable render buffers (dynamic resolution), 0..1 each.
  static void SetRenderScale(float width, float height);
  // The size overlay canvases lay out at: the screen's size before the render scale.
  static glm::ivec2 InterfaceSize();
  // Windowed or borderless full screen. Ignored headless.
  static void SetFullScreen(bool fullScreen);
  static bool FullScreen();
  // Keeps the display from blanking while the game runs (on by default in SDL: off).
  static void SetKeepScreenOn(bool on);

  enum class Api { Null, OpenGLCore };
  // The graphics API frames go through.
  static Api GraphicsApi();

  // Quality settings (the shadow switch and the like) and the scene's ambient
  // light; they survive a change of renderer.
  static RenderSettings& Settings();
  static Color& AmbientLight();

  // Draws `source` over the whole of `destination` (null: the screen) through
  // `material` (null: a plain copy; from a render texture of the destination's size a copy
  // of the framebuffer, which runs no shader). The material's shader receives the source as
  // "_MainTex"; its vertex stage gets a quad with a_Position at clip-space corners
  // (-1..1) and a_Uv from 0 to 1.
  static void Blit(Texture& source, RenderTexture* destination, const Material* material = nullptr);
  // Draws pieces of `source` onto pieces of `destination` (null: the screen) through
  // `material` (null: a plain copy), one quad a piece with a_Uv spanning its source
  // rectangle; the rest of the destination keeps what it holds. Cheaper than a whole blit
  // when only parts change.
  static void BlitRects(Texture& source, RenderTexture* destination, const Material* material,
                        const std::vector<BlitRect>& rects);
  // Copies the depth buffer of `source` into that of `destination` (both with one of the
  // same bits), scaled to its size; the colours stay as they are.
  static void CopyDepth(RenderTexture& source, RenderTexture& destination);
  // The same over `region` only, of two textures of one size.
  static void CopyDepth(RenderTexture& source, RenderTexture& destination, const PixelRect& region);
  // Sets the colour of `region` of `target` (cheaper than a blit); its depth stays.
  static void ClearColor(RenderTexture& target, const Color& color, const PixelRect& region);

  // Frame timings: whether the renderer measures GPU time, a capture of what the
  // GPU has finished (no waiting), and the newest finished frame's record copied
  // into `out` (at most `count`; returns how many: 1, or 0 for a count of 0).
  static bool DeliversFrameTimings();
  static void CaptureFrameTimings();
  static uint32_t GetLatestFrameTimings(uint32_t count, FrameTiming* out);
  // The engine's CPU time of the last frame in ms, pacing left out (set by the frame loop).
  static void ReportCpuFrameTime(double milliseconds);
  static double CpuFrameTime();

  // The screen as last rendered (rows top to bottom).
  static Image CaptureScreen();

  // Releases any surface and restores every default (tests).
  static void Reset();
};

}  // namespace engine
