/*
 * Builds a triangle mesh by appending vertices and the indices that refer to them.
 */
#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

void VertexHelper::Clear() {
  vertices_.clear();
  indices_.clear();
}

void VertexHelper::AddVert(Vec3 position, Color32 color, Vec2 uv0) {
  UIVertex v;
  v.position = position;
  v.color = color;
  v.uv0 = uv0;
  vertices_.push_back(v);
}

void VertexHelper::AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
  indices_.push_back(a);
  indices_.push_back(b);
  indices_.push_back(c);
}

void VertexHelper::AddUIVertexQuad(const UIVertex (&quad)[4]) {
  // Indices count from the vertices already present: with 4 there, the quad takes 4 to 7 and its
  // triangles are 4, 5, 6 and 6, 7, 4.
  const uint32_t start = static_cast<uint32_t>(vertices_.size());
  for (const auto& v : quad) vertices_.push_back(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

// One or two vertices left over at the end are ignored, so 7 vertices give two triangles. No
// vertices are shared between triangles.
void VertexHelper::AddUIVertexTriangleStream(const std::vector<UIVertex>& stream) {
  for (size_t i = 0; i + 2 < stream.size(); i += 3) {
    const uint32_t start = static_cast<uint32_t>(vertices_.size());
    for (size_t k = 0; k < 3; ++k) vertices_.push_back(stream[i + k]);
    AddTriangle(start, start + 1, start + 2);
  }
}

std::vector<UIVertex> VertexHelper::TriangleStream() const {
  std::vector<UIVertex> out;
  out.reserve(indices_.size());
  for (uint32_t i : indices_)
    if (i < vertices_.size()) out.push_back(vertices_[i]);
  return out;
}

}  // namespace engine::ui
