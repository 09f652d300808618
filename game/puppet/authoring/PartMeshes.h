#pragma once
// The visible shape of each segment: a mesh that matches its collider (capsule, box or
// sphere, at the collider's centre and along its axis), kept as a mesh file under
// assets/puppet/meshes/ so that templates refer to it by name.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"
#include "game/puppet/authoring/SkeletonDescription.h"

namespace Varnholt::Strideon::Authoring {

// The asset key (and path under the assets folder) of a part's mesh file.
std::string PartMeshKey(const std::string& partName);
// The material every segment draws with.
inline constexpr const char* kPuppetMaterialKey = "puppet/materials/Puppet.json";

std::shared_ptr<engine::Mesh> PartMesh(const ColliderSpec& collider);
// The mesh file's text for a part.
std::string PartMeshText(const ColliderSpec& collider);

}  // namespace Varnholt::Strideon::Authoring
