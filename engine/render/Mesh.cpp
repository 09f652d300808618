/*
 * Stores vertex arrays and indices, and derives normals and bounds from them. Positions come
 * first: SetIndices() checks against their count and RecalculateNormals() needs both. The other
 * per-vertex arrays may be set in any order, because their sizes are compared only in Validate().
 */
#include "engine/render/Mesh.h"

#include <glm/geometric.hpp>
#include <stdexcept>

namespace engine {

void Mesh::SetPositions(std::vector<glm::vec3> p) {
  positions_ = std::move(p);
  // Replaces any bounds given through SetBounds(), so custom bounds must be set after the
  // positions.
  RecalculateBounds();
  MarkChanged();
}
void Mesh::SetNormals(std::vector<glm::vec3> n) { normals_ = std::move(n); MarkChanged(); }
void Mesh::SetUvs(std::vector<glm::vec2> uv) { uvs_ = std::move(uv); MarkChanged(); }
void Mesh::SetColors(std::vector<Color> c) { colors_ = std::move(c); MarkChanged(); }

void Mesh::SetIndices(std::vector<uint32_t> indices, MeshTopology topology) {
  const size_t per = topology == MeshTopology::Triangles ? 3 : 2;
  // Both checks run before anything is stored, so a throw leaves the old indices and topology in
  // place.
  if (indices.size() % per != 0)
    throw std::invalid_argument("mesh '" + name + "': index count " + std::to_string(indices.size()) +
                                " is not a multiple of " + std::to_string(per));
  for (uint32_t i : indices)
    if (i >= positions_.size())
      throw std::invalid_argument("mesh '" + name + "': index " + std::to_string(i) + " past " +
                                  std::to_string(positions_.size()) + " vertices");
  indices_ = std::move(indices);
  topology_ = topology;
  MarkChanged();
}

void Mesh::RecalculateNormals() {
  std::vector<glm::vec3> n(positions_.size(), glm::vec3(0));
  if (topology_ == MeshTopology::Triangles)
    for (size_t i = 0; i + 2 < indices_.size(); i += 3) {
      uint32_t a = indices_[i], b = indices_[i + 1], c = indices_[i + 2];
      // The cross product is twice the triangle's area long, so adding it unnormalised weights by
      // area: triangles of areas 2 and 0.5 pull on a shared vertex 4 to 1.
      glm::vec3 f = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);
      n[a] += f;
      n[b] += f;
      n[c] += f;
    }
  for (auto& v : n) {
    float len = glm::length(v);
    // Vertices in no triangle, or only in degenerate ones, have a zero sum and get straight up
    // instead of a division by zero; with line topology that is all of them.
    v = len > 0 ? v / len : glm::vec3(0, 1, 0);
  }
  SetNormals(std::move(n));
}

void Mesh::RecalculateBounds() {
  if (positions_.empty()) {
    bounds_ = {};
    return;
  }
  // Starts from a real point, since starting at zero would stretch the box to the origin.
  glm::vec3 lo = positions_[0], hi = positions_[0];
  for (const auto& p : positions_) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

void Mesh::Validate() const {
  auto check = [&](size_t n, const char* what) {
    // An empty array means the attribute is absent, which is allowed.
    if (n != 0 && n != positions_.size())
      throw std::invalid_argument("mesh '" + name + "': " + std::to_string(n) + " " + what + " for " +
                                  std::to_string(positions_.size()) + " positions");
  };
  check(normals_.size(), "normals");
  check(uvs_.size(), "uvs");
  check(colors_.size(), "colours");
}

}  // namespace engine
