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
#include "game/core/MainThreadDispatcher.h"
#include "game/core/SceneData.h"
#include "game/puppet/MenuAgentLocomotion.h"
#include "game/puppet/MenuRigAuthoring.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/puppet/authoring/PuppetBuilder.h"

namespace Varnholt::Strideon::Authoring {

namespace {

engine::GameObject* Held(engine::Scene* scene, const std::string& name) {
  auto* go = engine::GameObject::Create(name, scene);
  go->SetConstructing(true);
  return go;
}

engine::GameObject* BuildCube(engine::Scene* scene) {
  engine::GameObject* cube = Held(scene, "Cube");
  cube->SetLayer(Gameplay::kCubeLayer);
  cube->AddComponent<engine::BoxCollider>()->SetSize(engine::Vec3(0.3f));
  auto* rb = cube->AddComponent<engine::Rigidbody>();
  rb->SetContinuousCollision(true);
  auto* renderer = cube->AddComponent<engine::MeshRenderer>();
  renderer->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  renderer->SetSharedMaterial(engine::RenderAssets::GetMaterial("puppet/materials/Puppet.json"));
  cube->GetTransform().SetLocalScale(engine::Vec3(1.0f));
  return cube;
}

// The floor's size: the ten-minute walk's farthest point with a margin.
constexpr float kMenuFloorSize = 400.0f;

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

  engine::GameObject* floor = Held(scratch, "Floor");
  floor->GetTransform().SetPosition({0, -0.5f, 0});
  floor->GetTransform().SetLocalScale({kMenuFloorSize, 1, kMenuFloorSize});
  floor->AddComponent<engine::BoxCollider>();
  auto* ground = floor->AddComponent<engine::MeshRenderer>();
  ground->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  ground->SetSharedMaterial(engine::RenderAssets::GetMaterial("puppet/materials/Floor.json"));

  engine::GameObject* sun = Held(scratch, "Sun");
  sun->GetTransform().SetRotation(engine::math::FromEuler(50, 150, 0));
  sun->AddComponent<engine::Light>();

  engine::GameObject* camera = Held(scratch, "Camera");
  camera->AddComponent<engine::Camera>()->MainCamera = true;

  engine::GameObject* puppet = PuppetBuilder::Build(d, scratch).root;
  Gameplay::MenuRig rig = Gameplay::AddMenuRig(scratch, *puppet, *floor, *sun, *camera);
  rig.cube = BuildCube(scratch);
  rig.walker->Cube = rig.cube->GetComponent<engine::Rigidbody>();

  // The cube template stays off; everything else is switched on by the scene's start-up,
  // the facing frame and look target before the puppet, the camera after it.
  std::vector<engine::GameObject*> active = {floor, sun, rig.orientation, rig.lookTarget, puppet, camera};
  engine::GameObject* setup = Held(scratch, "SceneData");
  auto* data = setup->AddComponent<SceneManagement::SceneData>();
  setup->AddComponent<Utils::MainThreadDispatcher>();
  for (engine::GameObject* go : active) {
    go->SetActive(false);
    data->ActiveRootObjects.push_back(go);
  }
  rig.cube->SetActive(false);

  std::vector<engine::GameObject*> roots = active;
  roots.push_back(rig.cube);
  roots.push_back(setup);
  std::string text = ReadableJson(engine::SceneFile::Write(roots));
  for (engine::GameObject* go : roots) engine::DestroyImmediate(go);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

}  // namespace Varnholt::Strideon::Authoring
