#pragma once
// A canvas in draw order: each graphic with its place in the canvas's space, the
// alpha of its groups, the clip of the masks above it; stencil masks open and
// close around what they mask. Nested canvases that override the sorting are
// walked on their own.
#include <vector>

#include "engine/math/Math.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class Canvas;
class Graphic;

struct WalkItem {
  enum class Kind { Draw, MaskPush, MaskPop };
  Kind kind = Kind::Draw;
  Graphic* graphic = nullptr;
  Mat4 toCanvas{1};        // the graphic's local space to the canvas's
  float alpha = 1;         // of the enclosing groups
  bool clipped = false;    // by rect masks
  Rect clip;               // in canvas space
  bool hitClipped = false; // by any mask, the stencil ones by their rectangles
  Rect hitClip;
  int stencilDepth = 0;    // masks open around it
  bool colorWrite = true;  // false for a hidden mask graphic
  bool blocksRaycasts = true;  // no enclosing group lets pointers through
};

struct CanvasWalk {
  Canvas* canvas = nullptr;
  std::vector<WalkItem> items;
  // Walks `canvas` (a root, or a nested one that overrides the sorting); the
  // overriding canvases met below it are added to `nested`.
  void Build(Canvas& canvas, std::vector<Canvas*>& nested);
};

// Every enabled root canvas and overriding nested canvas, walked, by sorting
// order (ties: the order they were enabled).
std::vector<CanvasWalk> WalkAllCanvases();
// The same into `out`, whose walks and their item lists keep their storage: a
// walk every frame allocates only while the canvases grow.
void WalkAllCanvases(std::vector<CanvasWalk>& out);

}  // namespace engine::ui
