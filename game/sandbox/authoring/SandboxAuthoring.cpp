/*
 * Builds the sandbox scenes object by object in scratch scenes and returns them as text, along
 * with an input script that matches one of them. The small helpers make held objects with their
 * collider, body and mesh; the Author functions place them, wire up references between them and
 * pass the collected lists to SceneText. The throw scene instead adds its objects through a
 * callback of AuthorTestSceneWith. The crate table, CratePosition and the camera constants serve
 * both the Sandbox scene and the drag script, so a change to them moves the scripted mouse along
 * with the crate.
 */
#include "game/sandbox/authoring/SandboxAuthoring.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "game/core/Layers.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/puppet/authoring/PuppetBuilder.h"
#include "game/puppet/authoring/SkeletonDescription.h"
#include "game/sandbox/CubeThrow.h"
#include "game/sandbox/DragRigidbody.h"
#include "game/sandbox/Puppeteer.h"
#include "game/sandbox/RollbackTest.h"
#include "game/sandbox/Screenshot.h"
#include "game/sandbox/TestingCamera.h"

namespace Varnholt::Strideon::Authoring {

namespace {

using engine::GameObject;
using engine::Vec3;

constexpr const char* kCrateMaterial = "materials/sandbox/Crate.json";
constexpr const char* kBallMaterial = "materials/sandbox/Ball.json";
constexpr const char* kFloorMaterial = "puppet/materials/Floor.json";

// The sandbox's camera: 3 m up, 7 m behind the crates, looking 15 degrees down along +z.
const Vec3 kCameraPosition{0, 3, -7};
const Vec3 kCameraEuler{15, 0, 0};
// The crates: mass (kg) and edge (m), in a row along x at z = 0; the 5 kg one stands in
// front of the row, with free floor to its right for the scripted drag.
struct CrateSpec {
  float mass, size;
};
constexpr CrateSpec kCrates[] = {{0.2f, 0.25f}, {0.5f, 0.3f}, {1, 0.35f}, {2, 0.4f}, {5, 0.5f}, {10, 0.6f}, {20, 0.7f}};
// An index into kCrates, not a mass: a row inserted above the 5 kg entry must raise it, or the
// wrong crate is set in front and dragged by the script.
constexpr int kFiveKilogramCrate = 4;
// Half the edge as height rests a crate on the floor, whose top is at y = 0. Later crates use i -
// 1 to close the gap left by the one in front: index 3 stands at x = 0, index 5 at -4.5 + 1.5 * 4
// = 1.5 and index 6 at 3.
Vec3 CratePosition(int i) {
  if (i == kFiveKilogramCrate) return {0.5f, kCrates[i].size / 2, -2.5f};
  return {-4.5f + 1.5f * static_cast<float>(i < kFiveKilogramCrate ? i : i - 1), kCrates[i].size / 2, 0};
}

GameObject* Held(engine::Scene* scene, const std::string& name) {
  GameObject* go = GameObject::Create(name, scene);
  // Set before the caller adds components, so they aren't woken while the object is still being
  // put together.
  go->SetConstructing(true);
  return go;
}

void Show(GameObject* go, const char* mesh, const char* material) {
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::RenderAssets::GetMesh(mesh));
  r->SetSharedMaterial(engine::RenderAssets::GetMaterial(material));
}

// A static box, its mesh scaled with it.
GameObject* Slab(engine::Scene* scene, const std::string& name, Vec3 at, Vec3 size, Vec3 euler = Vec3(0)) {
  GameObject* go = Held(scene, name);
  go->SetLayer(Layers::Ground);
  go->GetTransform().SetPosition(at);
  go->GetTransform().SetRotation(engine::math::FromEuler(euler));
  // The collider added below keeps its default size and gets its dimensions from this scale, as
  // the cube mesh does, so the two stay matched.
  go->GetTransform().SetLocalScale(size);
  go->AddComponent<engine::BoxCollider>();
  Show(go, "Cube", kFloorMaterial);
  return go;
}

// One edge length scales all three axes, so this makes cubes only. It returns the body rather than
// the object because callers may need to refer to it; they reach the object through GetGameObject.
engine::Rigidbody* Crate(engine::Scene* scene, const std::string& name, Vec3 at, float size, float mass,
                         Vec3 euler = Vec3(0)) {
  GameObject* go = Held(scene, name);
  go->GetTransform().SetPosition(at);
  go->GetTransform().SetRotation(engine::math::FromEuler(euler));
  go->GetTransform().SetLocalScale(Vec3(size));
  go->AddComponent<engine::BoxCollider>();
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetMass(mass);
  Show(go, "Cube", kCrateMaterial);
  return body;
}

engine::Rigidbody* Ball(engine::Scene* scene, const std::string& name, Vec3 at, float radius, float mass) {
  GameObject* go = Held(scene, name);
  go->GetTransform().SetPosition(at);
  // The scale is the diameter and the collider's local radius is 0.5, so the world radius comes
  // out as asked: for 0.25 the scale is 0.5, and 0.5 * 0.5 = 0.25.
  go->GetTransform().SetLocalScale(Vec3(2 * radius));
  go->AddComponent<engine::SphereCollider>()->SetRadius(0.5f);
  auto* body = go->AddComponent<engine::Rigidbody>();
  body->SetMass(mass);
  // Damps the spin, so that a rolling ball slows down instead of rolling on across the flat floor.
  body->SetAngularDrag(0.3f);
  Show(go, "Sphere", kBallMaterial);
  return body;
}

GameObject* Sun(engine::Scene* scene) {
  GameObject* sun = Held(scene, "Sun");
  sun->GetTransform().SetRotation(engine::math::FromEuler(50, 150, 0));
  sun->AddComponent<engine::Light>();
  return sun;
}

GameObject* MainCamera(engine::Scene* scene, Vec3 at, Vec3 euler) {
  GameObject* go = Held(scene, "Camera");
  go->GetTransform().SetPositionAndRotation(at, engine::math::FromEuler(euler));
  go->AddComponent<engine::Camera>()->MainCamera = true;
  return go;
}

// `camera` must already carry its Camera component, so MainCamera has to run first.
GameObject* DragTool(engine::Scene* scene, GameObject& camera) {
  GameObject* go = Held(scene, "DragRigidbody");
  auto* drag = go->AddComponent<Snippets::DragRigidbody>();
  drag->Cam = camera.GetComponent<engine::Camera>();
  drag->Layers = Layers::Mask(0) | Layers::Mask(Layers::PuppetBody);
  return go;
}

GameObject* ScreenshotKey(engine::Scene* scene) {
  GameObject* go = Held(scene, "Screenshot");
  auto* shot = go->AddComponent<Utils::Screenshot>();
  shot->captureOnF12 = true;
  // Gives shots time-stamped names, so a new one doesn't replace the last.
  shot->uniqueName = true;
  return go;
}

}  // namespace

std::string CrateMaterialText() { return "{ \"shader\": \"Standard\", \"properties\": { \"_Color\": [0.78, 0.55, 0.3, 1] } }\n"; }
std::string BallMaterialText() { return "{ \"shader\": \"Standard\", \"properties\": { \"_Color\": [0.25, 0.45, 0.85, 1] } }\n"; }

std::string AuthorSandboxScene(const std::string& descriptionPath) {
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  engine::Scene* scratch = engine::SceneManager::CreateScene("SandboxAuthoring");
  std::vector<GameObject*> active;
  // One metre thick and centred at -0.5, which puts the top face at y = 0, the height the other
  // positions are reckoned from.
  active.push_back(Slab(scratch, "Floor", {0, -0.5f, 0}, {40, 1, 40}));
  active.push_back(Sun(scratch));
  // Tipped 18 degrees about z, its +x end is the low one: half the length, 2 m, drops by 2 * sin
  // 18 = 0.62 from the centre height of 0.6, so that end meets the floor near x = -5.1.
  active.push_back(Slab(scratch, "Ramp", {-7, 0.6f, 3}, {4, 0.2f, 3}, {0, 0, -18}));
  for (int i = 0; i < static_cast<int>(std::size(kCrates)); ++i) {
    char name[32];
    // %g drops trailing zeros, giving "Crate 0.2kg" and "Crate 5kg".
    std::snprintf(name, sizeof name, "Crate %gkg", kCrates[i].mass);
    active.push_back(&Crate(scratch, name, CratePosition(i), kCrates[i].size, kCrates[i].mass)->GetGameObject());
  }
  active.push_back(&Ball(scratch, "Ball 1kg", {-3, 0.25f, 3}, 0.25f, 1)->GetGameObject());
  active.push_back(&Ball(scratch, "Ball 3kg", {-1.5f, 0.35f, 3}, 0.35f, 3)->GetGameObject());
  // The seesaw: a plank lying across a low fulcrum, free to tip either way.
  active.push_back(Slab(scratch, "Fulcrum", {4.5f, 0.2f, 3}, {0.3f, 0.4f, 0.8f}, {0, 0, 45}));
  {
    // Put together by hand because Crate can't make a box with three different edges.
    GameObject* plank = Held(scratch, "Seesaw");
    plank->GetTransform().SetPosition({4.5f, 0.47f, 3});
    plank->GetTransform().SetLocalScale({3.2f, 0.08f, 0.6f});
    plank->AddComponent<engine::BoxCollider>();
    plank->AddComponent<engine::Rigidbody>()->SetMass(4);
    Show(plank, "Cube", kCrateMaterial);
    active.push_back(plank);
  }
  // The puppet without locomotion: its limbs are bodies like any other.
  GameObject* puppet = PuppetBuilder::Build(d, scratch).root;
  // Half a turn about y points its +z axis back toward the camera, which stands at negative z.
  puppet->GetTransform().SetPositionAndRotation({1.5f, 0, 4}, engine::math::FromEuler(0, 180, 0));
  active.push_back(puppet);
  GameObject* camera = MainCamera(scratch, kCameraPosition, kCameraEuler);
  active.push_back(camera);
  active.push_back(DragTool(scratch, *camera));
  active.push_back(ScreenshotKey(scratch));
  return SceneText(scratch, active, {});
}

std::string AuthorSandboxThrowScene(const std::string& descriptionPath) {
  return AuthorTestSceneWith(descriptionPath, [](engine::Scene* scratch, std::vector<GameObject*>& active,
                                                 std::vector<GameObject*>& others) {
    // A copy of the cube template, switched off: every throw copies it.
    GameObject* cube = engine::Templates::Instantiate("Cube");
    cube->SetActive(false);
    // Goes in the second list, apart from the active objects, since it is only the source of
    // copies.
    others.push_back(cube);
    GameObject* thrower = Held(scratch, "CubeThrow");
    // The reference is to the template's Rigidbody, so the Cube template must have one.
    thrower->AddComponent<Testing::CubeThrow>()->Cube = cube->GetComponent<engine::Rigidbody>();
    active.push_back(thrower);
  });
}

std::string AuthorSandboxRollbackScene() {
  engine::Scene* scratch = engine::SceneManager::CreateScene("SandboxRollbackAuthoring");
  std::vector<GameObject*> active;
  active.push_back(Slab(scratch, "Floor", {0, -0.5f, 0}, {40, 1, 40}));
  active.push_back(Sun(scratch));
  // Tipped so that the far end is high: 3 * sin 25 = 1.27 above and below the centre puts the ends
  // at about y = 2.77, z = 6.7 and y = 0.23, z = 1.3. The bodies slide toward the camera.
  active.push_back(Slab(scratch, "Ramp", {0, 1.5f, 4}, {5, 0.2f, 6}, {-25, 0, 0}));
  // 16 bodies in a loose 4 x 4 grid above the top of the ramp, a little turned each.
  for (int i = 0; i < 16; ++i) {
    const int row = i / 4, column = i % 4;
    char name[32];
    std::snprintf(name, sizeof name, "Tumbler %d", i + 1);
    // Body 0 starts at (-1.5, 4.2, 6) and body 15 at (1.5, 6, 6.9). Columns are 1 m apart, more
    // than the 0.69 m diagonal of a 0.4 m cube, so neighbours in a row don't touch at the start
    // however they are turned.
    const Vec3 at{-1.5f + 1.0f * column, 4.2f + 0.6f * row, 6.0f + 0.3f * row};
    // Masses run 1, 1.5, 2, 2.5, 3 kg and start over at the sixth body. The angles grow with the
    // index, so the bodies don't land alike.
    active.push_back(
        &Crate(scratch, name, at, 0.4f, 1.0f + 0.5f * static_cast<float>(i % 5), {10.0f * i, 7.0f * i, 5.0f * row})
             ->GetGameObject());
  }
  GameObject* camera = MainCamera(scratch, {0, 4, -6}, {20, 0, 0});
  auto* fly = camera->AddComponent<Testing::TestingCamera>();
  // The default is follow mode, which would need a Target.
  fly->OrbitCamera = false;
  active.push_back(camera);
  active.push_back(DragTool(scratch, *camera));
  GameObject* rollback = Held(scratch, "RollbackTest");
  rollback->AddComponent<Testing::RollbackTest>()->rollbackFrames = 3;
  active.push_back(rollback);
  active.push_back(ScreenshotKey(scratch));
  return SceneText(scratch, active, {});
}

std::string AuthorSandboxFreeMoveScene() {
  engine::Scene* scratch = engine::SceneManager::CreateScene("SandboxFreeMoveAuthoring");
  std::vector<GameObject*> active;
  active.push_back(Slab(scratch, "Floor", {0, -0.5f, 0}, {60, 1, 60}));
  active.push_back(Sun(scratch));
  // Pillars to see the box move against.
  for (int i = 0; i < 6; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "Pillar %d", i + 1);
    // Centres run from x = -10 to 10 in steps of 4; at 2 m tall, a centre height of 1 stands them
    // on the floor.
    active.push_back(Slab(scratch, name, {-10.0f + 4.0f * i, 1, 8}, {0.5f, 2, 0.5f}));
  }
  engine::Rigidbody* box = Crate(scratch, "Box", {0, 0.5f, 0}, 1.0f, 5.0f);
  box->GetGameObject().AddComponent<Gameplay::Controls::Puppeteer>()->Body = box;
  active.push_back(&box->GetGameObject());
  GameObject* camera = MainCamera(scratch, {0, 4, -7}, {20, 0, 0});
  auto* follow = camera->AddComponent<Testing::TestingCamera>();
  follow->Target = &box->GetTransform();
  // With the camera pitched down 20 degrees, 8 m back from the box at (0, 0.5, 0) plus the offset
  // is about (0, 4.2, -7.5). The starting position (0, 4, -7) is close to that, so the view hardly
  // shifts at first.
  follow->Zoom = 8;
  follow->Offset = {0, 1, 0};
  active.push_back(camera);
  active.push_back(ScreenshotKey(scratch));
  return SceneText(scratch, active, {});
}

std::string AuthorSandboxDragScript() {
  // Where the 5 kg crate's top face shows on the 1280 x 720 screen.
  engine::Scene* scratch = engine::SceneManager::CreateScene("SandboxScriptAuthoring");
  GameObject* eye = Held(scratch, "Eye");
  eye->GetTransform().SetPositionAndRotation(kCameraPosition, engine::math::FromEuler(kCameraEuler));
  auto* cam = eye->AddComponent<engine::Camera>();
  // 0.3 of the 0.5 m edge above the centre is y = 0.4, a point inside the crate, so a ray through
  // its pixel is sure to meet the crate.
  const Vec3 crate = CratePosition(kFiveKilogramCrate) + Vec3(0, kCrates[kFiveKilogramCrate].size * 0.3f, 0);
  const Vec3 s = cam->WorldToScreenPoint(crate);
  // The temporary camera has served once the point is projected; from here on only numbers are
  // used.
  engine::DestroyImmediate(eye);
  engine::SceneManager::UnloadScene(scratch);
  const int x = static_cast<int>(std::lround(s.x)), y = static_cast<int>(std::lround(s.y));
  std::string text =
      "# Drags the Sandbox scene's 5 kg crate with the mouse: pressed on it at 0.5 s, moved 300 px\n"
      "# right over 1.5 s, released at 2.0 s (written by build/author_sandbox).\n";
  char line[96];
  // The pointer is placed 0.1 s before the press, so the button goes down with the mouse already
  // over the crate.
  std::snprintf(line, sizeof line, "0.4 <Mouse>/position %d,%d\n0.5 <Mouse>/leftButton 1\n", x, y);
  text += line;
  // Thirty steps of 0.05 s and 10 px: the first is at 0.55 s and x + 10, the last at 2.00 s and x
  // + 300. That last move shares its time with the release and is written before it.
  for (int i = 1; i <= 30; ++i) {
    std::snprintf(line, sizeof line, "%.2f <Mouse>/position %d,%d\n", 0.5 + 0.05 * i, x + 10 * i, y);
    text += line;
  }
  text += "2.0 <Mouse>/leftButton 0\n";
  return text;
}

}  // namespace Varnholt::Strideon::Authoring
