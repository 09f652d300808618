#pragma once
// The menu toy's pieces for an authored scene: a screen-wide overlay canvas, under every
// other canvas, whose transparent tap area carries MenuAgentInteractions.
#include <vector>

namespace engine {
class GameObject;
class Scene;
}  // namespace engine

namespace Varnholt::Strideon::Authoring {

// The toy's canvas (held, not yet woken): it throws copies of `cube` (a switched-off
// template) from `camera` and moves `lookTarget`, the transform the menu puppet watches.
engine::GameObject* AddToyCanvas(engine::Scene* scene, engine::GameObject& camera, engine::GameObject& lookTarget,
                                 engine::GameObject& cube);

// For the "Menu" scene: an event system and the toy's canvas, added to `roots`.
void AddMenuToy(engine::Scene* scene, engine::GameObject& camera, engine::GameObject& lookTarget,
                engine::GameObject& cube, std::vector<engine::GameObject*>& roots);

// Behind the main menu of the scene "Game" (whose event system it uses): a switched-off copy
// of the Cube template under `world`, the menu's world, and the toy's canvas under `menu`,
// so both show and hide with the menu.
void AddToyBehindMenu(engine::Scene* scene, engine::GameObject& menu, engine::GameObject& world,
                      engine::GameObject& camera, engine::GameObject& lookTarget);

}  // namespace Varnholt::Strideon::Authoring
