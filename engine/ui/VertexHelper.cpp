#include "engine/ui/VertexHelper.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

static uint8_t Channel(float v) {
  v = v > 0 ? v : 0.0f;  // NaN too
  v = v < 1 ? v : 1.0f;
  // To the nearest integer, halves to even: adding and taking away 1.5 × 2^23 leaves a float
  // of 0..255 rounded as the default rounding mode rounds (the same as std::nearbyint, but
  // without a library call or a branch).
  constexpr float kRound = 12582912.0f;
  return static_cast<uint8_t>((v * 255.0f + kRound) - kRound);
}

Color32 Color32::From(const Vec4& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }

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
  const uint32_t start = static_cast<uint32_t>(vertices_.size());
  for (const auto& v : quad) vertices_.push_back(v);
  AddTriangle(start, start + 1, start + 2);
  AddTriangle(start + 2, start + 3, start);
}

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
