/*
 * Turns a collider's description into a mesh of the same shape and writes it as text. PartMesh
 * generates the shape around the origin, then turns and moves its vertices to fit the collider;
 * PartMeshText hands the result to the mesh file writer.
 */
#include "game/puppet/authoring/PartMeshes.h"

#include <sstream>

#include "engine/render/MeshFile.h"
#include "engine/render/MeshPrimitives.h"

namespace Varnholt::Strideon::Authoring {

using engine::Quat;
using engine::Vec3;

std::string PartMeshKey(const std::string& partName) { return "puppet/meshes/" + partName + ".obj"; }

std::shared_ptr<engine::Mesh> PartMesh(const ColliderSpec& c) {
  std::shared_ptr<engine::Mesh> shape;
  Quat turn = engine::math::kIdentity;
  switch (c.type) {
    case ShapeKind::Box: shape = engine::primitives::Box(c.size); break;
    case ShapeKind::Sphere: shape = engine::primitives::Sphere(c.radius, 16, 10); break;
    case ShapeKind::Capsule:
      shape = engine::primitives::Capsule(c.radius, c.height, 16, 4);
      // The generator's capsule runs along y.
      if (c.axis == 0) turn = engine::math::AngleAxis(-90, {0, 0, 1});
      // This takes +y to +z, as the turn of -90 degrees about z takes +y to +x. Axis 1 already
      // fits and keeps the identity.
      if (c.axis == 2) turn = engine::math::AngleAxis(90, {1, 0, 0});
      break;
  }
  std::vector<Vec3> positions = shape->Positions();
  std::vector<Vec3> normals = shape->Normals();
  for (Vec3& p : positions) p = turn * p + c.center;
  // Normals are directions, so they turn with the shape but do not take the centre's offset.
  for (Vec3& n : normals) n = turn * n;
  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetPositions(std::move(positions));
  mesh->SetNormals(std::move(normals));
  mesh->SetUvs(shape->Uvs());
  mesh->SetIndices(shape->Indices());
  mesh->RecalculateBounds();
  return mesh;
}

std::string PartMeshText(const ColliderSpec& c) {
  std::ostringstream out;
  engine::meshfile::Write(out, *PartMesh(c));
  return out.str();
}

}  // namespace Varnholt::Strideon::Authoring
