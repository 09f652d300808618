#pragma once
// A box of a task's scenery: `size` centred at `centre` in `parent`, drawn with the floor
// grid, on `layer` (the ground by default), with the friction the puppet's soles are
// tuned to.
#include "engine/math/Math.h"
#include "game/core/Layers.h"

namespace engine {
class GameObject;
}

namespace Varnholt::Strideon::Authoring {

engine::GameObject* AddGround(engine::GameObject& parent, const char* name, engine::Vec3 centre, engine::Vec3 size,
                              int layer = Layers::Ground);

}  // namespace Varnholt::Strideon::Authoring
