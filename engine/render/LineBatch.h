/*
 * Stores each segment as two consecutive vertices that both carry its colour, so the array can be
 * drawn directly as a line list and the segment count is half its size.
 */
#pragma once
#include <vector>

#include <glm/vec3.hpp>

#include "engine/render/Color.h"

namespace engine {

// Coloured line segments collected for one draw (debug shapes, gizmos).
class LineBatch {
 public:
  struct Vertex {
    glm::vec3 position;
    Color color;
  };

  void Add(const glm::vec3& a, const glm::vec3& b, const Color& color) {
    vertices_.push_back({a, color});
    vertices_.push_back({b, color});
  }
  void Clear() { vertices_.clear(); }
  size_t SegmentCount() const { return vertices_.size() / 2; }
  bool Empty() const { return vertices_.empty(); }
  const std::vector<Vertex>& Vertices() const { return vertices_; }

 private:
  std::vector<Vertex> vertices_;
};

}  // namespace engine
