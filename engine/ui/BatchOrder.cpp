#include "engine/ui/BatchOrder.h"

#include <algorithm>

namespace engine::ui {
namespace {

// Bounds that only touch share no pixel: the rasteriser gives an edge's pixels to one side.
bool Overlap(const BatchPiece& a, const BatchPiece& b) {
  return a.min.x < b.max.x && b.min.x < a.max.x && a.min.y < b.max.y && b.min.y < a.max.y;
}

}  // namespace

void OrderPieces(const std::vector<BatchPiece>& pieces, std::vector<uint32_t>& order) {
  order.clear();
  order.reserve(pieces.size());
  // A piece's level: past every earlier piece of another kind it overlaps, and no earlier
  // than one of its own kind it overlaps. Sorted by level, then kind, then position, every
  // overlapping pair keeps its order.
  std::vector<uint32_t> level(pieces.size(), 0);
  size_t start = 0;
  auto flush = [&](size_t end) {
    const size_t first = order.size();
    for (size_t i = start; i < end; ++i) order.push_back(static_cast<uint32_t>(i));
    std::stable_sort(order.begin() + static_cast<std::ptrdiff_t>(first), order.end(), [&](uint32_t a, uint32_t b) {
      if (level[a] != level[b]) return level[a] < level[b];
      return pieces[a].kind < pieces[b].kind;
    });
  };
  for (size_t i = 0; i < pieces.size(); ++i) {
    const BatchPiece& p = pieces[i];
    if (p.barrier) {
      flush(i);
      order.push_back(static_cast<uint32_t>(i));
      start = i + 1;
      continue;
    }
    uint32_t at = 0;
    for (size_t j = start; j < i; ++j)
      if (Overlap(pieces[j], p)) at = std::max(at, level[j] + (pieces[j].kind == p.kind ? 0u : 1u));
    level[i] = at;
  }
  flush(pieces.size());
}

}  // namespace engine::ui
