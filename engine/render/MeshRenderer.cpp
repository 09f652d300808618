/*
 * Ties a mesh and a list of materials to a scene object, saves and loads them as RenderAssets
 * keys, and lists the enabled renderers. Slots hold shared materials until Materials() swaps in
 * private copies, and owned_ marks the swapped ones, so the two vectors must stay the same length.
 * The list holds raw pointers, which OnEnable adds and OnDisable must remove.
 */
#include "engine/render/MeshRenderer.h"

#include <algorithm>

#include "engine/render/RenderAssets.h"
#include "engine/scene/Transform.h"
#include "engine/serial/ComponentRegistry.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(engine::MeshRenderer, "MeshRenderer");

namespace engine {
namespace {
std::vector<MeshRenderer*>& Live() {
  static std::vector<MeshRenderer*> live;
  return live;
}
}  // namespace

void MeshRenderer::Visit(FieldVisitor& v) {
  std::string mesh = RenderAssets::KeyOf(mesh_);
  std::vector<std::string> materials;
  for (const auto& m : materials_) materials.push_back(RenderAssets::KeyOf(m));
  v.Field("Mesh", mesh);
  v.Field("Materials", materials);
  std::string first;
  // Visited only when reading, so this short form is accepted but never written. Materials [a, b]
  // with Material c gives [c, b].
  if (v.Reading()) v.Field("Material", first);
  v.Field("CastShadows", CastShadows);
  v.Field("ReceiveShadows", ReceiveShadows);
  if (!v.Reading()) return;
  try {
    mesh_ = mesh.empty() ? nullptr : RenderAssets::GetMesh(mesh);
    if (!first.empty()) {
      if (materials.empty()) materials.push_back(first);
      else materials[0] = first;
    }
    std::vector<std::shared_ptr<Material>> loaded;
    for (const auto& key : materials) loaded.push_back(RenderAssets::GetMaterial(key));
    // Reached only once every key has loaded, so a failed material leaves the old list in place. A
    // null slot, saved as an empty key, comes back as the default material.
    SetSharedMaterials(std::move(loaded));
  } catch (const Error& e) {
    throw Error(v.Where() + ": " + e.what());
  }
}

void MeshRenderer::OnEnable() { Live().push_back(this); }
void MeshRenderer::OnDisable() { std::erase(Live(), this); }

const std::vector<MeshRenderer*>& MeshRenderer::AllRenderers() { return Live(); }

void MeshRenderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
  materials_ = std::move(materials);
  owned_.assign(materials_.size(), false);
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material) {
  if (materials_.empty()) {
    materials_.push_back(std::move(material));
    owned_.push_back(false);
  } else {
    materials_[0] = std::move(material);
    owned_[0] = false;
  }
}

const std::vector<std::shared_ptr<Material>>& MeshRenderer::Materials() {
  // Null slots are skipped and owned ones kept, so later calls return the same copies.
  for (size_t i = 0; i < materials_.size(); ++i)
    if (!owned_[i] && materials_[i]) {
      materials_[i] = std::make_shared<Material>(*materials_[i]);
      owned_[i] = true;
    }
  return materials_;
}

std::shared_ptr<Material> MeshRenderer::GetMaterial() {
  // The default material goes in as shared and is then copied by Materials(), so changes do not
  // reach the default itself.
  if (materials_.empty()) SetSharedMaterial(RenderAssets::GetMaterial("Default"));
  return Materials()[0];
}

Bounds MeshRenderer::WorldBounds() const {
  if (!mesh_) return {GetTransform().Position(), Vec3(0)};
  return mesh_->GetBounds().Transformed(GetTransform().LocalToWorldMatrix());
}

}  // namespace engine
