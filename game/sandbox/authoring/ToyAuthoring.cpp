/*
 * Builds the canvas whose tap area drives the menu toy and fits it into one of two scenes.
 * AddToyCanvas does the shared work and leaves its result unattached; AddMenuToy lists it as a
 * root beside a new event system, while AddToyBehindMenu makes the cube template first and then
 * hangs the canvas under the menu.
 */
#include "game/sandbox/authoring/ToyAuthoring.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/sandbox/MenuAgentInteractions.h"

namespace Varnholt::Strideon::Authoring {

engine::GameObject* AddToyCanvas(engine::Scene* scene, engine::GameObject& camera, engine::GameObject& lookTarget,
                                 engine::GameObject& cube) {
  engine::GameObject* canvas = engine::GameObject::Create("ToyCanvas", scene);
  canvas->SetConstructing(true);
  engine::ui::RectTransform& root = engine::ui::RectTransform::Ensure(*canvas);
  canvas->AddComponent<engine::ui::Canvas>()->SortingOrder = -10;  // under every other canvas
  canvas->AddComponent<engine::ui::CanvasScaler>();
  root.SetSizeDelta({1280, 720});
  engine::GameObject* area = engine::GameObject::Create("TapArea", scene);
  area->SetConstructing(true);
  engine::ui::RectTransform& rt = engine::ui::RectTransform::Ensure(*area);
  rt.SetParent(&root, false);
  // Anchors at opposite corners with a zero size delta make the area exactly as large as its
  // parent, so it follows the canvas when that changes size.
  rt.SetAnchors({0, 0}, {1, 1}, false);
  rt.SetSizeDelta({0, 0});
  rt.SetAnchoredPosition({0, 0});
  area->AddComponent<engine::ui::Image>()->SetColor({1, 1, 1, 0});  // seen by the pointer only
  auto* toy = area->AddComponent<Snippets::MenuAgentInteractions>();
  // `cube` must carry a Rigidbody and `camera` a Camera: the toy refers to these components, not
  // to the objects.
  toy->Cube = cube.GetComponent<engine::Rigidbody>();
  toy->Camera = camera.GetComponent<engine::Camera>();
  toy->LookTarget = &lookTarget.GetTransform();
  return canvas;
}

void AddMenuToy(engine::Scene* scene, engine::GameObject& camera, engine::GameObject& lookTarget,
                engine::GameObject& cube, std::vector<engine::GameObject*>& roots) {
  engine::GameObject* events = engine::GameObject::Create("EventSystem", scene);
  events->SetConstructing(true);
  events->AddComponent<engine::ui::EventSystem>();
  roots.push_back(events);
  // The tap area isn't listed, as it belongs to the canvas as a child.
  roots.push_back(AddToyCanvas(scene, camera, lookTarget, cube));
}

void AddToyBehindMenu(engine::Scene* scene, engine::GameObject& menu, engine::GameObject& world,
                      engine::GameObject& camera, engine::GameObject& lookTarget) {
  engine::GameObject* cube = engine::Templates::Instantiate("Cube", &world.GetTransform());
  cube->SetActive(false);  // the template: every tap copies it
  // The cube is made before this call because the toy takes its reference to the body here.
  engine::GameObject* canvas = AddToyCanvas(scene, camera, lookTarget, *cube);
  canvas->GetTransform().SetParent(&menu.GetTransform(), false);
}

}  // namespace Varnholt::Strideon::Authoring
