#include "game/puppet/authoring/MenuAuthoring.h"

#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "game/core/GizmoManager.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/core/SceneData.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/puppet/Balance.h"
#include "game/puppet/Character.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "game/puppet/MenuCamera.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/MenuRigAuthoring.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/puppet/authoring/PuppetBuilder.h"
#include "game/sandbox/authoring/ToyAuthoring.h"

namespace Varnholt::Strideon::Authoring {

namespace {

engine::GameObject* Held(engine::Scene* scene, const std::string& name) {
  auto* go = engine::GameObject::Create(name, scene);
  go->SetConstructing(true);
  return go;
}

constexpr float kCubeSize = 0.25f;  // metres
constexpr float kCubeMass = 2.0f;   // kilograms

engine::GameObject* BuildCube(engine::Scene* scene) {
  engine::GameObject* cube = Held(scene, "Cube");
  cube->SetLayer(Gameplay::kCubeLayer);
  cube->AddComponent<engine::BoxCollider>();  // the unit box, scaled with its mesh
  auto* rb = cube->AddComponent<engine::Rigidbody>();
  rb->SetContinuousCollision(true);
  // A hit at 20 m/s on the menu puppet's chest makes it stagger and seldom fells it: at 2 kg
  // it staggered in 10 of 12 taps and fell in none (at 4 kg it fell in every one).
  rb->SetMass(kCubeMass);
  auto* renderer = cube->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  renderer->SetSharedMaterial(engine::RenderAssets::GetMaterial("puppet/materials/Puppet.json"));
  cube->GetTransform().SetLocalScale(engine::Vec3(kCubeSize));
  return cube;
}

// The floor's size: the ten-minute walk's farthest point (under 50 m in every tuning tried) with a margin of four.
constexpr float kMenuFloorSize = 400.0f;

engine::GameObject* AddFloor(engine::Scene* scene, const std::string& name, engine::Vec3 centre, engine::Vec3 size) {
  engine::GameObject* floor = Held(scene, name);
  floor->SetLayer(Gameplay::kMenuGroundLayer);
  floor->GetTransform().SetPosition(centre);
  floor->GetTransform().SetLocalScale(size);
  floor->AddComponent<engine::BoxCollider>();
  auto* ground = floor->AddComponent<engine::MeshRenderer>();
  ground->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  ground->SetSharedMaterial(engine::RenderAssets::GetMaterial("puppet/materials/Floor.json"));
  return floor;
}

// The main camera, which also draws the walkers' gizmos.
engine::GameObject* AddCamera(engine::Scene* scene) {
  engine::GameObject* camera = Held(scene, "Camera");
  camera->AddComponent<engine::Camera>()->MainCamera = true;
  camera->AddComponent<Utils::GizmoManager>();
  return camera;
}

engine::GameObject* AddSun(engine::Scene* scene) {
  engine::GameObject* sun = Held(scene, "Sun");
  sun->GetTransform().SetRotation(engine::math::FromEuler(50, 150, 0));
  sun->AddComponent<engine::Light>();
  return sun;
}

}  // namespace

std::string AuthorCubeTemplate() {
  engine::Scene* scratch = engine::SceneManager::CreateScene("CubeAuthoring");
  engine::GameObject* cube = BuildCube(scratch);
  cube->SetConstructing(false);
  std::string text = ReadableJson(engine::SceneFile::Write({cube}));
  engine::DestroyImmediate(cube);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

std::string AuthorMenuScene(const std::string& descriptionPath) {
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  engine::Scene* scratch = engine::SceneManager::CreateScene("MenuAuthoring");
  engine::GameObject* floor = AddFloor(scratch, "Floor", {0, -0.5f, 0}, {kMenuFloorSize, 1, kMenuFloorSize});
  engine::GameObject* sun = AddSun(scratch);
  engine::GameObject* camera = AddCamera(scratch);

  engine::GameObject* puppet = PuppetBuilder::Build(d, scratch).root;
  Gameplay::MenuRig rig = Gameplay::AddMenuRig(scratch, *puppet, *floor, *sun, *camera);
  rig.cube = BuildCube(scratch);
  rig.walker->Cube = rig.cube->GetComponent<engine::Rigidbody>();
  rig.cube->SetActive(false);  // the template stays off

  // The facing frame and look target before the puppet, the camera after it; the toy that
  // throws cubes on a tap and moves the look target last.
  std::vector<engine::GameObject*> roots{floor, sun, rig.orientation, rig.lookTarget, puppet, camera};
  AddMenuToy(scratch, *camera, *rig.lookTarget, *rig.cube, roots);
  return SceneText(scratch, roots, {rig.cube});
}

std::string AuthorBalanceScene(const std::string& descriptionPath) {
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  engine::Scene* scratch = engine::SceneManager::CreateScene("BalanceAuthoring");
  // The floor ends 4 m in front of the puppet (it faces +x); 6 m below is a lower one, so the
  // hips can go below 0 and the drag mode shows.
  engine::GameObject* floor = AddFloor(scratch, "Floor", {-16, -0.5f, 0}, {40, 1, 40});
  engine::GameObject* below = AddFloor(scratch, "LowerFloor", {0, -6.5f, 0}, {80, 1, 80});
  engine::GameObject* sun = AddSun(scratch);
  engine::GameObject* camera = AddCamera(scratch);

  engine::GameObject* puppet = PuppetBuilder::Build(d, scratch).root;
  auto* character = puppet->GetComponent<Gameplay::Character>();
  Gameplay::MenuRig rig = Gameplay::AddMenuRig(scratch, *puppet, *floor, *sun, *camera);
  // The bench drives the puppet instead of the menu walker.
  Gameplay::MenuAgentLocomotion* walker = rig.walker;
  auto* bench = puppet->AddComponent<Testing::Balance>();
  bench->PoseControl = character->PoseControl;
  bench->BodyParts = character->BodyParts;
  bench->Hips = walker->Hips->Body;
  bench->Chest = walker->Chest->Body;
  bench->Spine = walker->Spine->Body;
  bench->LeftFoot = walker->LeftFoot->Body;
  bench->RightFoot = walker->RightFoot->Body;
  bench->Head = &walker->Head->GetTransform();
  bench->Orientation = walker->Orientation;
  bench->GroundLayers = walker->GroundLayers;
  engine::DestroyImmediate(walker);
  engine::DestroyImmediate(rig.lookTarget);
  camera->GetComponent<Gameplay::MenuCamera>()->Offset = engine::Vec3(0.0f);

  // The hints: a line of text at the top left of a screen overlay.
  engine::ui::RectTransform& canvas = engine::ui::RectTransform::Create("Hints");
  engine::GameObject* hints = &canvas.GetGameObject();
  hints->SetConstructing(true);
  hints->AddComponent<engine::ui::Canvas>();
  engine::ui::RectTransform& line = engine::ui::RectTransform::Create("HintsText", &canvas);
  line.GetGameObject().SetConstructing(true);
  line.SetAnchors({0, 1}, {0, 1}, false);
  line.SetPivot({0, 1});
  line.SetAnchoredPosition({12, -12});
  line.SetSizeDelta({900, 30});
  auto* text = line.GetGameObject().AddComponent<engine::ui::Text>();
  text->SetText("W/A/S/D walk  B cubes  G gizmos (half speed)  H hints  R reload");
  text->SetFontSize(18);
  bench->Hints = hints;

  // The cube template sits beside the puppet: the bench's copies keep its active state.
  engine::GameObject* cube = BuildCube(scratch);
  cube->GetTransform().SetPosition({-2, 0.15f, 3});
  bench->Cube = cube->GetComponent<engine::Rigidbody>();

  return SceneText(scratch, {floor, below, sun, rig.orientation, cube, puppet, camera, hints}, {});
}

}  // namespace Varnholt::Strideon::Authoring
