#pragma once
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/Image.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderScene.h"

namespace engine {

class Camera;

// Each frame: gathers the active mesh renderers, the sun and the active
// cameras, draws them through Graphics::Renderer() (the null renderer when
// headless) and presents the screen.
class RenderSystem : public ISystem {
 public:
  void Render() override;
  void Shutdown() override;

  // The draw list of the current objects (what a frame would draw).
  static RenderScene BuildScene();
  // The same into `scene`, whose storage is kept.
  static void BuildScene(RenderScene& scene);
  // Draws one camera now, whatever its enabled state. Called while a frame is being drawn
  // (from an image effect), it draws with that frame's draw list instead of gathering one.
  static void RenderCamera(Camera& camera);
  // The pixels of the camera's target that drawing it now would touch (see
  // draw_order::CoveredRect), from the draw list of the frame being drawn, if any.
  static PixelRect CoveredRect(const Camera& camera);

  // The screen drawn again now, every camera and the overlay canvases, into a buffer of
  // `scale` times the screen size in the screen's own layout, and read back with rows
  // from top to bottom as Graphics::CaptureScreen gives them. The scale is lowered, with
  // a warning, to the largest whose buffer the device can draw into; `usedScale` gets
  // the one drawn at. The window's own screen is not touched.
  static Image CaptureAtScale(int scale, int* usedScale = nullptr);
  // The largest multiple of `screen` whose width and height both fit `maxSize` (at least 1).
  static int LargestFittingScale(int scale, glm::ivec2 screen, int maxSize);

  // Something that adds to every frame's draw list (the UI canvases); added
  // once per process, called in the order added.
  using Contributor = void (*)(RenderScene&);
  static void AddContributor(Contributor fn);
  // A UI draw list for a contributor to fill: one of an earlier frame, whose
  // vectors keep their storage (their contents are the filler's to clear).
  static UiDrawList TakeUiList();

  // Adds the process's render system to the engine once (again after Engine::Reset).
  static void Install();
  static RenderSystem& Instance();
};

}  // namespace engine
