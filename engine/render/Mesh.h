#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "engine/render/Bounds.h"
#include "engine/render/Color.h"
#include "engine/render/GpuResource.h"

namespace engine {

enum class MeshTopology { Triangles, Lines };

// Vertex data and triangle indices. The winding rule: for a front face
// (a, b, c) the cross product (b - a) x (c - a) points out of the surface,
// which a viewer in the left-handed world sees as clockwise.
class Mesh : public GpuResource {
 public:
  std::string name;

  const std::vector<glm::vec3>& Positions() const { return positions_; }
  const std::vector<glm::vec3>& Normals() const { return normals_; }
  const std::vector<glm::vec2>& Uvs() const { return uvs_; }
  const std::vector<Color>& Colors() const { return colors_; }
  const std::vector<uint32_t>& Indices() const { return indices_; }
  MeshTopology Topology() const { return topology_; }
  const Bounds& GetBounds() const { return bounds_; }
  size_t VertexCount() const { return positions_.size(); }

  // Each setter marks the mesh changed; normals, uvs and colours are either
  // empty or one per position. SetIndices throws std::invalid_argument for an
  // index past the vertices or a count that does not fit the topology.
  void SetPositions(std::vector<glm::vec3> p);
  void SetNormals(std::vector<glm::vec3> n);
  void SetUvs(std::vector<glm::vec2> uv);
  void SetColors(std::vector<Color> c);
  void SetIndices(std::vector<uint32_t> indices, MeshTopology topology = MeshTopology::Triangles);
  // Area-weighted smooth normals from the triangles.
  void RecalculateNormals();
  void RecalculateBounds();
  // Bounds other than the positions' own: those of a mesh whose vertex shader moves its
  // vertices (billboards spread around their centres). Kept until the next recalculation.
  void SetBounds(const Bounds& bounds) { bounds_ = bounds; }
  // Checks the per-vertex arrays against the positions; throws std::invalid_argument.
  void Validate() const;

 private:
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<uint32_t> indices_;
  MeshTopology topology_ = MeshTopology::Triangles;
  Bounds bounds_;
};

}  // namespace engine
