/*
 * Grows boxes through their corners and carries them through affine matrices.
 */
#include "engine/render/Bounds.h"

#include <cmath>

#include <glm/common.hpp>

namespace engine {

void Bounds::Encapsulate(const Bounds& b) { *this = FromMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
void Bounds::Encapsulate(const glm::vec3& p) { *this = FromMinMax(glm::min(Min(), p), glm::max(Max(), p)); }

Bounds Bounds::Transformed(const glm::mat4& m) const {
  glm::vec3 c = glm::vec3(m * glm::vec4(center, 1));
  glm::vec3 e{0};
  // Turned 90 degrees about z, half-sizes (1, 2, 3) become (2, 1, 3); abs keeps terms from
  // cancelling.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * extents[j];
  return {c, e};
}

}  // namespace engine
