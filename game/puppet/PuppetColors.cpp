/*
 * Colours materials and lights through a plain component pointer; a null pointer or another kind
 * of component makes the call do nothing.
 */
#include "game/puppet/PuppetColors.h"

#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"

namespace Varnholt::Strideon::Gameplay {

int MaterialCount(engine::Component* renderer) {
  auto* mr = dynamic_cast<engine::MeshRenderer*>(renderer);
  return mr ? static_cast<int>(mr->SharedMaterials().size()) : 0;
}

bool SetMaterialColor(engine::Component* renderer, int index, engine::Vec4 color) {
  auto* mr = dynamic_cast<engine::MeshRenderer*>(renderer);
  // Tested on the shared list, so a bad index returns before the renderer's own copies are
  // requested: with 2 materials, only 0 and 1 pass.
  if (!mr || index < 0 || index >= static_cast<int>(mr->SharedMaterials().size())) return false;
  // The renderer's own copies, so that other puppets sharing the material keep theirs.
  auto& materials = mr->Materials();
  if (!materials[index]) return false;
  materials[index]->SetMainColor(color);
  return true;
}

void SetLightColor(engine::Component* light, engine::Vec4 color) {
  if (auto* l = dynamic_cast<engine::Light*>(light)) l->Color = color;
}

void SetAllMaterialColors(engine::Component* renderer, engine::Vec4 color) {
  int n = MaterialCount(renderer);
  // An empty slot returns false, which is ignored here, so the slots after it still get the
  // colour.
  for (int i = 0; i < n; ++i) SetMaterialColor(renderer, i, color);
}

}  // namespace Varnholt::Strideon::Gameplay
