// Every frame's draw list gets the canvases: layout brought up to date, then
// each canvas walked and batched. A headless frame without a picture brings the
// layout up to date all the same (what the pointer hits and what scripts read
// follow it), but walks and batches nothing; a capture batches as a window would.
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatcher.h"
#include "engine/ui/CanvasWalk.h"

namespace engine::ui {
namespace {

void Contribute(RenderScene& scene) {
  if (Canvas::All().empty()) return;
  Canvas::UpdateAll();
  if (!scene.picture) return;
  static std::vector<CanvasWalk> walks;  // kept from frame to frame with their storage
  WalkAllCanvases(walks);
  for (const CanvasWalk& walk : walks) {
    scene.ui.push_back(RenderSystem::TakeUiList());
    BatchCanvas(walk, scene.ui.back());
  }
}

struct Registrar {
  Registrar() { RenderSystem::AddContributor(&Contribute); }
} gRegistrar;

}  // namespace
}  // namespace engine::ui
