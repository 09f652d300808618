#pragma once
// The order a canvas's pieces (a graphic's triangles sharing one texture) are drawn in.
// Hierarchy order is the order that counts where pieces overlap; two pieces that share no
// pixel may swap. So each piece goes as early as the pieces it covers allow, and pieces of
// one kind (one texture, material and stencil state) at the same place in that order draw
// together: a grid of cards, each a plain panel under a label, becomes all the panels and
// then all the labels, two batches, the panels drawn without a texture lookup a pixel.
// Pieces that change the stencil (a mask's shape) keep their place, and nothing moves past
// them.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

struct BatchPiece {
  uint32_t kind = 0;   // equal for pieces that can share a batch
  Vec2 min{0}, max{0};  // the bounds of its triangles
  bool barrier = false;
};

// Fills `order` with the indices of `pieces` in drawing order.
void OrderPieces(const std::vector<BatchPiece>& pieces, std::vector<uint32_t>& order);

}  // namespace engine::ui
