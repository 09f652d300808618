#pragma once
#include <iosfwd>
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

// A small Wavefront-OBJ subset for meshes the generators do not make:
//   # comment
//   o name
//   v x y z          position, in the engine's own left-handed coordinates
//   vt u v           texture coordinate
//   vn x y z         normal
//   f a/b/c ...      a polygon (fanned into triangles); "a", "a/b", "a//c"
//                    and negative (relative) indices are accepted
// Other statements (mtllib, usemtl, s, g) are ignored. Face corners with the
// same position/uv/normal triple share one vertex. Without vn the normals are
// computed. Faces follow the mesh winding rule (see Mesh).
namespace meshfile {

// Throws std::runtime_error naming the line for malformed input.
std::shared_ptr<Mesh> Read(std::istream& in, const std::string& sourceName = "mesh");
std::shared_ptr<Mesh> Load(const std::string& path);
void Write(std::ostream& out, const Mesh& mesh);
bool Save(const std::string& path, const Mesh& mesh);

}  // namespace meshfile
}  // namespace engine
