#pragma once
// The menu toy's pieces for an authored scene: an event system and a screen-wide overlay
// canvas whose transparent tap area carries MenuAgentInteractions.
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Varnholt::Strideon::Authoring {

// Adds the held (not yet woken) objects to `scene` and to `roots`: the toy throws copies
// of `cube` (a switched-off template) from `camera` and moves `lookTarget`, the transform
// the menu puppet watches.
void AddMenuToy(engine::Scene* scene, engine::GameObject& camera, engine::GameObject& lookTarget,
                engine::GameObject& cube, std::vector<engine::GameObject*>& roots);

}  // namespace Varnholt::Strideon::Authoring
