#pragma once
// The mesh builder graphics fill and mesh modifiers edit: vertices with position,
// normal, tangent, an 8-bit colour and four texture coordinates, and 32-bit
// triangle indices.
#include <cstdint>
#include <vector>

#include "engine/math/Math.h"

namespace engine::ui {

// 8-bit colour: each channel clamped to 0..1, times 255, to the nearest integer
// with halves going to the even one.
struct Color32 {
  uint8_t r = 255, g = 255, b = 255, a = 255;
  static Color32 From(const Vec4& c) { return {Channel(c.r), Channel(c.g), Channel(c.b), Channel(c.a)}; }
  Vec4 ToVec4() const { return Vec4(r, g, b, a) / 255.0f; }
  bool operator==(const Color32&) const = default;

 private:
  static uint8_t Channel(float v) {
    v = v > 0 ? v : 0.0f;  // NaN too
    v = v < 1 ? v : 1.0f;
    // To the nearest integer, halves to even: adding and taking away 1.5 × 2^23 leaves a
    // float of 0..255 rounded as the default rounding mode rounds (as std::nearbyint does,
    // without a library call or a branch).
    constexpr float kRound = 12582912.0f;
    return static_cast<uint8_t>((v * 255.0f + kRound) - kRound);
  }
};

struct UIVertex {
  Vec3 position{0};
  Vec3 normal{0, 0, -1};
  Vec4 tangent{1, 0, 0, -1};
  Color32 color;
  Vec2 uv0{0}, uv1{0}, uv2{0}, uv3{0};
};

class VertexHelper {
 public:
  void Clear();
  int CurrentVertCount() const { return static_cast<int>(vertices_.size()); }
  int CurrentIndexCount() const { return static_cast<int>(indices_.size()); }

  void AddVert(const UIVertex& v) { vertices_.push_back(v); }
  void AddVert(Vec3 position, Color32 color, Vec2 uv0);
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c);
  // Four corners in order (lower left, upper left, upper right, lower right): two triangles.
  void AddUIVertexQuad(const UIVertex (&quad)[4]);
  // A triangle list: every three vertices one triangle.
  void AddUIVertexTriangleStream(const std::vector<UIVertex>& stream);

  UIVertex& Vertex(int i) { return vertices_.at(i); }
  const UIVertex& Vertex(int i) const { return vertices_.at(i); }
  // The triangles as a list of their corners, three per triangle.
  std::vector<UIVertex> TriangleStream() const;

  const std::vector<UIVertex>& Vertices() const { return vertices_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  std::vector<UIVertex>& MutableVertices() { return vertices_; }
  std::vector<uint32_t>& MutableIndices() { return indices_; }

 private:
  std::vector<UIVertex> vertices_;
  std::vector<uint32_t> indices_;
};

}  // namespace engine::ui
