/*
 * Builds objects in a scratch scene, writes them as readable JSON and destroys them again, so the
 * text is the only result. Both entry points keep that order: create the scene, fill it, write,
 * destroy the roots, unload. The damage scene needs puppet, ledge and camera before the player rig
 * is added, and adjusts what the rig made afterwards. Layers and camera masks have to agree: blood
 * lies on the fluid layer, which the main camera leaves out and the fluid camera draws.
 */
#include "game/puppet/authoring/DamageAuthoring.h"

#include "engine/audio/AudioSource.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "game/core/AudioManager.h"
#include "game/core/Layers.h"
#include "game/core/MainThreadDispatcher.h"
#include "game/core/SceneData.h"
#include "game/puppet/BloodManager.h"
#include "game/puppet/Character.h"
#include "game/puppet/EffectRenderer.h"
#include "game/puppet/PlayerRigAuthoring.h"
#include "game/puppet/PuppetBodyParts.h"
#include "game/puppet/SelfCollision.h"
#include "game/puppet/authoring/PuppetAuthoring.h"
#include "game/puppet/authoring/PuppetBuilder.h"
#include "game/puppet/authoring/SkeletonDescription.h"

namespace Varnholt::Strideon::Authoring {

namespace {

// What blood bounces off: everything but the puppet's own parts, triggers and the fluid.
constexpr uint32_t kBloodCollides =
    ~(static_cast<uint32_t>(Layers::Mask(Layers::PuppetBody)) | Layers::Mask(Layers::Trigger) |
      Layers::Mask(Layers::Fluid));

void BloodSettings(engine::ParticleSystem& ps, bool oneShot) {
  ps.WorldSpace = true;
  ps.GravityModifier = 1;
  ps.StartSizeMin = 0.05f;
  ps.StartSizeMax = 0.08f;
  ps.StartColor = {0.55f, 0.02f, 0.03f, 1};
  ps.Collision = true;
  ps.CollidesWith = kBloodCollides;
  ps.Bounce = 0.1f;
  ps.RadiusScale = 1;
  ps.SetMaterial(engine::RenderAssets::GetMaterial("materials/BloodParticle.json"));
  if (oneShot) {
    // One burst when it appears.
    ps.Looping = false;
    ps.Duration = 1;
    ps.StartLifetime = 2.5f;
    ps.StartSpeed = 3;
    // With no steady rate the burst is the only source, and its 80 particles stay below the cap of
    // 200.
    ps.RateOverTime = 0;
    ps.Bursts = {{0, 80}};
    ps.ShapeAngle = 40;
    ps.ShapeRadius = 0.05f;
    ps.SetMaxParticles(200);
  } else {
    // The start speed is the bleeding's strength, set every frame; the particles pile up
    // for a few seconds on the floor before they go.
    ps.Looping = true;
    ps.Duration = 5;
    ps.StartLifetime = 4;
    ps.StartSpeed = 8;
    ps.RateOverTime = 120;
    ps.ShapeAngle = 8;
    ps.ShapeRadius = 0.03f;
    // At 120 particles a second living 4 s each, about 480 are alive at once, a little under half
    // of this cap.
    ps.SetMaxParticles(1024);
  }
}

// The flag is set before the object is handed out, so callers add components to an object already
// marked as under construction.
engine::GameObject* Held(engine::Scene* scene, const std::string& name) {
  auto* go = engine::GameObject::Create(name, scene);
  go->SetConstructing(true);
  return go;
}

// Collider and mesh get no size of their own; both follow the transform's scale. `size` is the
// full extent, so the top lies at centre.y + size.y / 2, for the ledge -0.5 + 0.5 = 0.
engine::GameObject* Box(engine::Scene* scene, const std::string& name, engine::Vec3 centre, engine::Vec3 size,
                        const char* material) {
  engine::GameObject* go = Held(scene, name);
  go->GetTransform().SetPosition(centre);
  go->GetTransform().SetLocalScale(size);
  go->AddComponent<engine::BoxCollider>();
  auto* r = go->AddComponent<engine::MeshRenderer>();
  r->SetMesh(engine::RenderAssets::GetMesh("Cube"));
  r->SetSharedMaterial(engine::RenderAssets::GetMaterial(material));
  return go;
}

}  // namespace

std::string AuthorBloodTemplate(bool oneShot) {
  engine::Scene* scratch = engine::SceneManager::CreateScene("BloodAuthoring");
  engine::GameObject* go = Held(scratch, oneShot ? "BloodOneShot" : "Blood");
  go->SetLayer(Layers::Fluid);
  BloodSettings(*go->AddComponent<engine::ParticleSystem>(), oneShot);
  if (!oneShot) go->AddComponent<Resources::Scripts::SelfCollision>();
  std::string text = ReadableJson(engine::SceneFile::Write({go}));
  // The text is complete by now, so the object can go; the scene that held it is unloaded last.
  engine::DestroyImmediate(go);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

std::string AuthorDamageTestScene(const std::string& descriptionPath, float breakForce) {
  SkeletonDescription d = SkeletonDescription::Load(descriptionPath);
  engine::Scene* scratch = engine::SceneManager::CreateScene("DamageTestAuthoring");

  // The ledge the puppet stands on: its top at y = 0, its edge 0.45 m in front of the
  // feet (the puppet faces +z); the floor 4 m below.
  engine::GameObject* ledge = Box(scratch, "Ledge", {0, -0.5f, 0}, {1, 1, 1}, "puppet/materials/Floor.json");
  engine::GameObject* below = Box(scratch, "Floor", {0, -4.5f, 0}, {60, 1, 60}, "puppet/materials/Floor.json");
  below->SetLayer(Layers::Ground);

  engine::GameObject* sun = Held(scratch, "Sun");
  sun->GetTransform().SetRotation(engine::math::FromEuler(50, 150, 0));
  sun->AddComponent<engine::Light>();

  engine::GameObject* puppet = PuppetBuilder::Build(d, scratch).root;
  auto* parts = puppet->GetComponent<Physics::PuppetBodyParts>();
  // Set on the built puppet before anything is written, so the caller's value ends up in the scene
  // text while the skeleton description stays as it was.
  parts->SetJointBreakForce(breakForce);

  engine::GameObject* camera = Held(scratch, "Camera");
  auto* main = camera->AddComponent<engine::Camera>();
  main->MainCamera = true;
  // The complement of the fluid camera's mask below, so no layer is drawn by both cameras.
  main->CullingMask = ~static_cast<uint32_t>(Layers::Mask(Layers::Fluid));

  Gameplay::PlayerRig rig = Gameplay::AddPlayerRig(scratch, *puppet, *ledge, *camera);
  // The rig makes its floor a wide one; this one stays a ledge.
  ledge->GetTransform().SetPosition({0, -0.5f, 0.45f - 4.0f});
  // With a depth of 8 and the centre at z = -3.55, the ledge runs from -7.55 to 0.45. Position and
  // scale must be set after AddPlayerRig, which would otherwise widen the ledge again.
  ledge->GetTransform().SetLocalScale({8, 1, 8});
  // No task manager: a fall leaves the puppet where it lies, bleeding, instead of a reload.
  engine::DestroyImmediate(rig.taskManager);

  // The fluid camera rides on the main camera and sees the fluid layer only; it draws
  // when the fluid effect asks it to.
  engine::GameObject* fluidObject = Held(scratch, "FluidCamera");
  fluidObject->GetTransform().SetParent(&camera->GetTransform(), false);
  auto* fluid = fluidObject->AddComponent<engine::Camera>();
  fluid->CullingMask = Layers::Mask(Layers::Fluid);
  fluid->ClearFlags = engine::ClearMode::SolidColor;
  // Alpha 0 keeps the pixels without fluid empty in what this camera draws.
  fluid->BackgroundColor = {0, 0, 0, 0};
  fluid->SetEnabled(false);
  auto* effect = camera->AddComponent<Resources::Scripts::EffectRenderer>();
  effect->FluidCamera = fluid;
  effect->Material = engine::RenderAssets::GetMaterial("materials/FluidComposite.json");
  effect->BlurMaterial = engine::RenderAssets::GetMaterial("materials/UIBlur.json");

  // The heavy box over the puppet's right shoulder; it hangs until physics runs.
  engine::GameObject* box = Box(scratch, "HeavyBox", {0.35f, 5.5f, 0}, {0.7f, 0.7f, 0.7f}, "puppet/materials/Puppet.json");
  // The box spans x from 0 to 0.7 and its underside hangs at 5.5 - 0.35 = 5.15 m.
  auto* body = box->AddComponent<engine::Rigidbody>();
  body->SetMass(60);
  body->SetContinuousCollision(true);

  engine::GameObject* audio = Held(scratch, "AudioManager");
  auto* manager = audio->AddComponent<Systems::AudioManager>();
  // Each name serves both as the child object's name and as the file name, so "Select" reads
  // audio/Select.wav. The clips are children of the manager's object and need no entry among the
  // roots.
  for (const char* name : {"Dismember", "Select"}) {
    engine::GameObject* clip = Held(scratch, name);
    clip->GetTransform().SetParent(&audio->GetTransform(), false);
    auto* source = clip->AddComponent<engine::AudioSource>();
    source->SetClipPath(std::string("audio/") + name + ".wav");
    manager->SoundFX.push_back({source, 1.0f, 1.0f});
  }

  engine::GameObject* blood = Held(scratch, "BloodManager");
  auto* service = blood->AddComponent<Resources::Scripts::BloodManager>();

  std::vector<engine::GameObject*> active = {ledge, below, sun, audio, blood};
  // The rig's objects go into the list ahead of the puppet, and the box after it;
  // ActiveRootObjects keeps this order.
  for (auto* go : rig.BeforePuppet()) active.push_back(go);
  active.push_back(puppet);
  active.push_back(box);

  // Filled by hand instead of through SceneText, because this scene also needs entries in OnAwake
  // and OnStart.
  engine::GameObject* setup = Held(scratch, "SceneData");
  auto* data = setup->AddComponent<SceneManagement::SceneData>();
  setup->AddComponent<Utils::MainThreadDispatcher>();
  for (engine::GameObject* go : active) {
    // The objects are written switched off, and the list records which ones are to be on. The
    // setup object is not in the list and stays as it is.
    go->SetActive(false);
    data->ActiveRootObjects.push_back(go);
  }
  data->OnAwake.push_back(service);
  for (engine::Component* c : rig.onStart) data->OnStart.push_back(c);

  std::vector<engine::GameObject*> roots = active;
  roots.push_back(setup);
  std::string text = ReadableJson(engine::SceneFile::Write(roots));
  for (engine::GameObject* go : roots) engine::DestroyImmediate(go);
  engine::SceneManager::UnloadScene(scratch);
  return text;
}

}  // namespace Varnholt::Strideon::Authoring
