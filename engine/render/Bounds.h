#pragma once
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace engine {

// An axis-aligned box given by centre and half-size.
struct Bounds {
  glm::vec3 center{0};
  glm::vec3 extents{0};

  glm::vec3 Min() const { return center - extents; }
  glm::vec3 Max() const { return center + extents; }
  static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
    return {(min + max) * 0.5f, (max - min) * 0.5f};
  }
  void Encapsulate(const Bounds& b);
  void Encapsulate(const glm::vec3& p);
  // The world box around this box carried by a transform.
  Bounds Transformed(const glm::mat4& m) const;
};

}  // namespace engine
