#include "engine/render/RenderSystem.h"

#include <algorithm>

#include "engine/core/ScratchVectors.h"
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
  BuildScene(scene);
  return scene;
}

void RenderSystem::BuildScene(RenderScene& scene) {
  // The lists keep their storage.
  std::vector<DrawItem> items = std::move(scene.items);
  std::vector<UiDrawList> ui = std::move(scene.ui);
  items.clear();
  ui.clear();
  scene = RenderScene{};
  scene.items = std::move(items);
  scene.ui = std::move(ui);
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
}

namespace {

// Draws the cameras with the scene; the scene's items point into the
// renderers' meshes and materials, which live through the call.
// The vectors of a frame keep their storage for the next one.
void Draw(const std::vector<Camera*>& cameras, bool present) {
  static ScratchVectors<DrawItem> itemPool;
  static ScratchVectors<UiDrawList> uiPool;
  static ScratchVectors<CameraView> viewPool;
  static ScratchVectors<const CameraView*> pointerPool;
  for (Camera* c : cameras) Camera::OnPreRender().Raise(*c);
  ScratchVectors<DrawItem>::Loan items(itemPool);
  ScratchVectors<UiDrawList>::Loan ui(uiPool);
  RenderScene scene;
  scene.items.swap(*items);
  scene.ui.swap(*ui);
  RenderSystem::BuildScene(scene);
  ScratchVectors<CameraView>::Loan views(viewPool);
  views->reserve(cameras.size());
  for (Camera* c : cameras) {
    views->push_back(c->View());
    c->CollectLines(views->back().lines);
  }
  ScratchVectors<const CameraView*>::Loan ptrs(pointerPool);
  for (const auto& v : *views) ptrs->push_back(&v);
  IRenderer& r = Graphics::Renderer();
  r.Render(scene, *ptrs);
  for (Camera* c : cameras) c->ClearLines();
  if (present) r.Present();
  for (Camera* c : cameras) Camera::OnPostRender().Raise(*c);
  scene.items.swap(*items);
  scene.ui.swap(*ui);
}

}  // namespace

void RenderSystem::Render() {
  // A copy: hooks raised while drawing may enable or disable cameras.
  static ScratchVectors<Camera*> pool;
  ScratchVectors<Camera*>::Loan cameras(pool);
  cameras->assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
  Draw(*cameras, true);
}

void RenderSystem::RenderCamera(Camera& camera) { Draw({&camera}, false); }

void RenderSystem::Shutdown() {}

RenderSystem& RenderSystem::Instance() {
  static RenderSystem s;
  return s;
}

void RenderSystem::Install() {
  Runtime::RemoveSystem(&Instance());
  Runtime::AddSystem(&Instance());
}

}  // namespace engine

