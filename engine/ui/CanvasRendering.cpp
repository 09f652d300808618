// Every frame's draw list gets the canvases: layout brought up to date, then
// each canvas walked and batched. Headless runs build the lists too (the null
// renderer draws nothing), so layout and meshes behave the same.
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatcher.h"
#include "engine/ui/CanvasWalk.h"

namespace engine::ui {
namespace {

void Contribute(RenderScene& scene) {
  if (Canvas::All().empty()) return;
  Canvas::UpdateAll();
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
