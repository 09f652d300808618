/*
 * Builds one solid, visible box for a course: an object parented without keeping its world pose,
 * placed and scaled in the parent's space, then given a collider and a cube mesh.
 */
#include "game/tasks/authoring/GroundBox.h"

#include "engine/physics/Collider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "game/puppet/PlayerRigAuthoring.h"

namespace Varnholt::Strideon::Authoring {

engine::GameObject* AddGround(engine::GameObject& parent, const char* name, engine::Vec3 centre, engine::Vec3 size,
                              int layer) {
  auto* go = engine::GameObject::Create(name, parent.GetScene());
  go->GetTransform().SetParent(&parent.GetTransform(), false);
  go->GetTransform().SetLocalPosition(centre);
  // Neither the collider nor the mesh gets a size below, so this scale alone keeps the two
  // matched.
  go->GetTransform().SetLocalScale(size);
  go->SetLayer(layer);
  go->AddComponent<engine::BoxCollider>()->SetFriction(Gameplay::LocomotionTuning{}.friction);
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  r->SetSharedMaterial(engine::RenderAssets::GetMaterial("puppet/materials/Floor.json"));
  return go;
}

}  // namespace Varnholt::Strideon::Authoring
