#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

static std::vector<RenderSystem::Contributor>& Contributors() {
  static std::vector<RenderSystem::Contributor> list;
  return list;
}

void RenderSystem::AddContributor(Contributor fn) {
  auto& l = Contributors();
  if (std::find(l.begin(), l.end(), fn) == l.end()) l.push_back(fn);
}

RenderScene RenderSystem::BuildScene() {
  RenderScene scene;
  scene.ambient = Graphics::AmbientLight();
  for (MeshRenderer* r : MeshRenderer::AllRenderers()) {
    if (!r->GetMesh()) continue;
    const Mat4 model = r->GetTransform().LocalToWorldMatrix();
    const int layer = r->GetGameObject().Layer();
    const auto& materials = r->SharedMaterials();
    if (materials.empty()) {
      // No material given: the plain white one.
      static const std::shared_ptr<Material> kDefault = RenderAssets::GetMaterial("Default");
      scene.items.push_back({r->GetMesh().get(), kDefault.get(), model, layer, r->CastShadows, r->ReceiveShadows});
    }
    for (const auto& m : materials)
      if (m) scene.items.push_back({r->GetMesh().get(), m.get(), model, layer, r->CastShadows, r->ReceiveShadows});
  }
  for (Contributor fn : Contributors()) fn(scene);
  if (Light* sun = Light::Sun()) {
    SunLight s;
    s.direction = sun->GetTransform().Forward();
    s.color = sun->Color;
    s.intensity = sun->Intensity;
    s.shadows = sun->Shadows != LightShadows::None;
    s.shadowStrength = sun->ShadowStrength;
    scene.sun = s;
  }
  return scene;
}

namespace {

// Draws the cameras with the scene; the scene's items point into the
// renderers' meshes and materials, which live through the call.
void Draw(const std::vector<Camera*>& cameras, bool present) {
  for (Camera* c : cameras) Camera::OnPreRender().Raise(*c);
  RenderScene scene = RenderSystem::BuildScene();
  std::vector<CameraView> views;
  views.reserve(cameras.size());
  for (Camera* c : cameras) {
    views.push_back(c->View());
    c->CollectLines(views.back().lines);
  }
  std::vector<const CameraView*> ptrs;
  for (const auto& v : views) ptrs.push_back(&v);
  IRenderer& r = Graphics::Renderer();
  r.Render(scene, ptrs);
  for (Camera* c : cameras) c->ClearLines();
  if (present) r.Present();
  for (Camera* c : cameras) Camera::OnPostRender().Raise(*c);
}

}  // namespace

void RenderSystem::Render() {
  // A copy: hooks raised while drawing may enable or disable cameras.
  std::vector<Camera*> cameras = Camera::AllCameras();
  Draw(cameras, true);
}

void RenderSystem::RenderCamera(Camera& camera) { Draw({&camera}, false); }

void RenderSystem::Shutdown() {}

RenderSystem& RenderSystem::Instance() {
  static RenderSystem s;
  return s;
}

void RenderSystem::Install() {
  Engine::Get().RemoveSystem(&Instance());
  Engine::Get().AddSystem(&Instance());
}

}  // namespace engine

