/*
 * Creates objects still marked as under construction and finds body parts by name, for code that
 * builds rigs.
 */
#include "game/puppet/RigPieces.h"

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"

namespace Varnholt::Strideon::Gameplay::RigPieces {

engine::GameObject* Held(engine::Scene* scene, const std::string& name, engine::Transform* parent,
                         engine::Vec3 position, engine::Vec3 euler) {
  auto* go = engine::GameObject::Create(name, scene);
  // Set before the object is parented or placed, and still set on return, so ending the
  // construction is up to the caller.
  go->SetConstructing(true);
  if (parent) go->GetTransform().SetParent(parent, false);
  go->GetTransform().SetLocalPosition(position);
  go->GetTransform().SetLocalEulerAngles(euler);
  return go;
}

Physics::BodyPart* Part(engine::GameObject& puppet, const std::string& name) {
  // The first match wins if two parts share a name.
  for (auto* part : puppet.GetComponentsInChildren<Physics::BodyPart>(true))
    if (part->Name == name) return part;
  throw engine::Error("the puppet has no part '" + name + "'");
}

}  // namespace Varnholt::Strideon::Gameplay::RigPieces
