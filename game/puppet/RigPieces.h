#pragma once
// Small pieces the rig authoring shares: an object made while constructing (its hooks
// wait until the rig is complete) and a body part looked up by its name.
#include <string>

#include "engine/math/Math.h"
#include "engine/scene/GameObject.h"
#include "game/puppet/BodyPart.h"

namespace Varnholt::Strideon::Gameplay::RigPieces {

engine::GameObject* Held(engine::Scene* scene, const std::string& name, engine::Transform* parent = nullptr,
                         engine::Vec3 position = engine::Vec3(0.0f), engine::Vec3 euler = engine::Vec3(0.0f));

// engine::Error when the puppet has no part of that name.
Physics::BodyPart* Part(engine::GameObject& puppet, const std::string& name);

}  // namespace Varnholt::Strideon::Gameplay::RigPieces
