#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Bounds.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace engine {

// Draws a mesh at its object's transform, once per material. In files:
//   { "type": "MeshRenderer", "fields": { "Mesh": "Cube",
//     "Materials": ["materials/ground.json"], "CastShadows": true, "ReceiveShadows": true } }
// ("Material": "..." also sets the first material; with none the white default
// material draws.) Keys are those of RenderAssets;
// one that cannot be loaded fails the scene load.
class MeshRenderer : public Component {
 public:
  STRIDEON_COMPONENT_TYPE("MeshRenderer")

  bool CastShadows = true;
  bool ReceiveShadows = true;

  void Visit(FieldVisitor& v) override;
  void OnEnable() override;
  void OnDisable() override;

  const std::shared_ptr<Mesh>& GetMesh() const { return mesh_; }
  void SetMesh(std::shared_ptr<Mesh> mesh) { mesh_ = std::move(mesh); }

  // Shared materials may be used by other renderers too.
  const std::vector<std::shared_ptr<Material>>& SharedMaterials() const { return materials_; }
  void SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials);
  std::shared_ptr<Material> SharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }
  void SetSharedMaterial(std::shared_ptr<Material> material);
  // This renderer's own copies: the first call replaces each shared material
  // with a copy that only this renderer uses, so changes stay here.
  std::shared_ptr<Material> GetMaterial();
  const std::vector<std::shared_ptr<Material>>& Materials();

  // The mesh bounds carried to the world.
  Bounds WorldBounds() const;

  // Active and enabled renderers, in the order they were enabled.
  static const std::vector<MeshRenderer*>& AllRenderers();

 private:
  std::shared_ptr<Mesh> mesh_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<bool> owned_;  // per slot: an instance made by Materials()
};

}  // namespace engine
