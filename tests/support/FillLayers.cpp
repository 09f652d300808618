/*
 * Stacks blended quads that share one material, so one alpha value governs every layer.
 */
#include "tests/support/FillLayers.h"

#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/GameObject.h"

namespace engine::test {

void AddFillLayers(int count, float alpha) {
  auto material = Material::Create("Unlit/Transparent");
  material->SetMainColor({0.2f, 0.4f, 0.9f, alpha});
  for (int i = 0; i < count; ++i) {
    auto* go = GameObject::Create("Layer");
    // Layers sit 0.01 apart to give each its own depth: three of them lie at z 2.00, 2.01 and
    // 2.02.
    go->GetTransform().SetPosition({0, 0, 2.0f + 0.01f * i});
    go->GetTransform().SetLocalScale(Vec3(8.0f));
    go->GetTransform().SetRotation(math::LookRotation({0, 0, 1}));
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetMesh(primitives::Builtin("Quad"));
    r->CastShadows = false;
    r->SetSharedMaterial(material);
  }
}

}  // namespace engine::test
