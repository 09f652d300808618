#pragma once
// What is under a screen point: the raycast targets of every canvas, topmost
// first (higher sorting order, then later in draw order). A graphic is hit
// inside its rectangle and inside every mask above it; groups that do not
// block raycasts let the point through.
#include <vector>

#include "engine/ui/CanvasWalk.h"
#include "engine/ui/EventData.h"

namespace engine::ui {

class GraphicRaycaster {
 public:
  // Walks the canvases now (their layout brought up to date first).
  void Refresh();
  // Walks them as their layout stands.
  void Walk();
  void RaycastAll(Vec2 screen, std::vector<RaycastResult>& out) const;
  // The topmost hit, or none.
  GameObject* Topmost(Vec2 screen) const;

 private:
  std::vector<CanvasWalk> walks_;
  // Per walk and item, the screen bounds of overlay graphics (a quick reject).
  std::vector<std::vector<Vec4>> bounds_;
};

}  // namespace engine::ui
