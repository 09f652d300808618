#pragma once
// Turns a walked canvas into a draw list: each graphic's mesh moved into the
// canvas's space, its alpha multiplied by its groups', cut at the rect-mask
// clip, and consecutive graphics with the same texture, material and stencil
// state merged into one batch.
#include "engine/render/UiDrawList.h"
#include "engine/ui/CanvasWalk.h"

namespace engine::ui {

UiDrawList BatchCanvas(const CanvasWalk& walk);
// The same into `list`, whose vectors are emptied and keep their storage.
void BatchCanvas(const CanvasWalk& walk, UiDrawList& list);

// The part of a triangle inside a rectangle (in the vertices' x and y), as a
// fan appended to `out` (vertices) and `indices`.
void ClipTriangle(const UiVertex (&tri)[3], const Rect& clip, std::vector<UiVertex>& out,
                  std::vector<uint32_t>& indices);

}  // namespace engine::ui
