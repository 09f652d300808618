#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/Log.h"
#include "engine/core/ScratchVectors.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawOrder.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/ScreenEffectStage.h"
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

namespace {

// The UI draw lists of frames drawn, kept for the lists of the next ones.
std::vector<UiDrawList>& SpareUiLists() {
  static std::vector<UiDrawList> spare;
  return spare;
}

void KeepUiLists(std::vector<UiDrawList>& lists) {
  constexpr size_t kMostKept = 64;
  std::vector<UiDrawList>& spare = SpareUiLists();
  for (UiDrawList& l : lists)
    if (spare.size() < kMostKept) spare.push_back(std::move(l));
  lists.clear();
}

}  // namespace

UiDrawList RenderSystem::TakeUiList() {
  std::vector<UiDrawList>& spare = SpareUiLists();
  if (spare.empty()) return UiDrawList{};
  UiDrawList l = std::move(spare.back());
  spare.pop_back();
  return l;
}

void RenderSystem::BuildScene(RenderScene& scene) {
  // The lists keep their storage.
  std::vector<DrawItem> items = std::move(scene.items);
  std::vector<UiDrawList> ui = std::move(scene.ui);
  std::vector<SunLight> fills = std::move(scene.fills);
  items.clear();
  fills.clear();
  KeepUiLists(ui);
  const bool picture = scene.picture;
  scene = RenderScene{};
  scene.items = std::move(items);
  scene.ui = std::move(ui);
  scene.fills = std::move(fills);
  scene.picture = picture;
  if (!picture) {
    for (Contributor fn : Contributors()) fn(scene);
    return;
  }
  scene.ambient = Graphics::AmbientLight();
  const bool probes = !ReflectionProbe::AllProbes().empty();
  for (MeshRenderer* r : MeshRenderer::AllRenderers()) {
    if (!r->GetMesh()) continue;
    const Mat4 model = r->GetTransform().LocalToWorldMatrix();
    const int layer = r->GetGameObject().Layer();
    // The probe whose box holds the renderer's centre.
    const Texture* reflection = nullptr;
    if (probes)
      if (const ReflectionProbe* probe = ReflectionProbe::ProbeFor(r->GetMesh()->GetBounds().Transformed(model).center))
        reflection = probe->RenderedCubemap();
    const auto& materials = r->SharedMaterials();
    if (materials.empty()) {
      // No material given: the plain white one.
      static const std::shared_ptr<Material> kDefault = RenderAssets::GetMaterial("Default");
      scene.items.push_back(
          {r->GetMesh().get(), kDefault.get(), model, layer, r->CastShadows, r->ReceiveShadows, reflection});
    }
    for (const auto& m : materials)
      if (m)
        scene.items.push_back(
            {r->GetMesh().get(), m.get(), model, layer, r->CastShadows, r->ReceiveShadows, reflection});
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
  for (Light* fill : Light::Fills()) {
    SunLight s;
    s.direction = fill->GetTransform().Forward();
    s.color = fill->Color;
    s.intensity = fill->Intensity;
    s.shadows = false;
    scene.fills.push_back(s);
  }
}

namespace {

// The draw list of the frame being drawn (null between frames), for cameras drawn from
// inside it.
RenderScene*& FrameScene() {
  static RenderScene* scene = nullptr;
  return scene;
}

struct FrameSceneScope {
  RenderScene* outer;
  explicit FrameSceneScope(RenderScene& scene) : outer(FrameScene()) { FrameScene() = &scene; }
  ~FrameSceneScope() { FrameScene() = outer; }
  FrameSceneScope(const FrameSceneScope&) = delete;
  FrameSceneScope& operator=(const FrameSceneScope&) = delete;
};

// The size of the target a camera view draws into.
glm::ivec2 TargetSizeOf(const CameraView& view) {
  return view.target ? glm::ivec2(view.target->Width(), view.target->Height()) : Graphics::Renderer().DrawSize();
}

// The enabled image effects on a camera's object, in component order.
void EffectsOf(const Camera& camera, std::vector<IImageEffect*>& out) {
  out.clear();
  for (const auto& c : camera.GetGameObject().Components())
    if (c->IsActiveAndEnabled())
      if (auto* e = dynamic_cast<IImageEffect*>(c.get())) out.push_back(e);
}

// The textures a camera with image effects draws into and hands between its effects,
// kept per camera at its pixel size.
struct EffectTextures {
  std::shared_ptr<RenderTexture> image[2];
};
std::unordered_map<uint64_t, EffectTextures>& EffectPool() {
  static std::unordered_map<uint64_t, EffectTextures> pool;
  return pool;
}

RenderTexture& PooledTexture(std::shared_ptr<RenderTexture>& slot, glm::ivec2 size) {
  if (!slot) slot = std::make_shared<RenderTexture>(size.x, size.y, 24);
  else if (slot->Width() != size.x || slot->Height() != size.y) slot->Resize(size.x, size.y);
  return *slot;
}

// One camera whose image goes through its effects: drawn into a texture, then handed on.
void DrawThroughEffects(RenderScene& scene, const CameraView& view, const std::vector<IImageEffect*>& effects) {
  IRenderer& r = Graphics::Renderer();
  const glm::ivec2 targetSize = TargetSizeOf(view);
  const glm::ivec2 px = glm::max(view.PixelSize(targetSize), glm::ivec2(1));
  EffectTextures& textures = EffectPool()[view.cameraId];
  CameraView own = view;
  RenderTexture* given = effects.front()->ImageTarget(px);
  if (given && (given->Width() != px.x || given->Height() != px.y || given->DepthBits() <= 0)) given = nullptr;
  own.target = given ? given : &PooledTexture(textures.image[0], px);
  // The effects after the first find the depth the camera drew with their source.
  if (!given && effects.size() > 1) PooledTexture(textures.image[1], px).ShareDepth(textures.image[0]);
  own.viewport = {0, 0, 1, 1};
  scene.overlays = false;
  r.Render(scene, {&own});
  RenderTexture* source = own.target;
  for (size_t k = 0; k < effects.size(); ++k) {
    const bool last = k + 1 == effects.size();
    RenderTexture* destination = last ? view.target : &PooledTexture(textures.image[(k + 1) % 2], px);
    effects[k]->OnRenderImage(*source, destination);
    source = destination;
  }
}

// One camera drawn with the draw list of the frame being drawn.
void DrawInFrame(RenderScene& scene, Camera& camera) {
  Camera::OnPreRender().Raise(camera);
  CameraView view = camera.View();
  camera.CollectLines(view.lines);
  static ScratchVectors<IImageEffect*> effectPool;
  ScratchVectors<IImageEffect*>::Loan effects(effectPool);
  EffectsOf(camera, *effects);
  const bool overlays = scene.overlays;
  if (!effects->empty()) {
    DrawThroughEffects(scene, view, *effects);
  } else {
    scene.overlays = camera.TargetTexture == nullptr;
    Graphics::Renderer().Render(scene, {&view});
  }
  scene.overlays = overlays;
  camera.ClearLines();
  Camera::OnPostRender().Raise(camera);
}

bool AnyProbePending() {
  for (const ReflectionProbe* probe : ReflectionProbe::AllProbes())
    if (probe->Pending()) return true;
  return false;
}

// Draws the cameras with the scene; the scene's items point into the
// renderers' meshes and materials, which live through the call.
// The vectors of a frame keep their storage for the next one.
void Draw(const std::vector<Camera*>& cameras, bool present, bool overlays = true) {
  static ScratchVectors<DrawItem> itemPool;
  static ScratchVectors<UiDrawList> uiPool;
  static ScratchVectors<SunLight> fillPool;
  static ScratchVectors<CameraView> viewPool;
  static ScratchVectors<const CameraView*> pointerPool;
  for (Camera* c : cameras) Camera::OnPreRender().Raise(*c);
  IRenderer& r = Graphics::Renderer();
  static ScratchVectors<IImageEffect*> effectPool;
  ScratchVectors<IImageEffect*>::Loan effects(effectPool);
  bool anyEffect = false;
  for (Camera* c : cameras) {
    EffectsOf(*c, *effects);
    anyEffect = anyEffect || !effects->empty();
  }
  ScratchVectors<DrawItem>::Loan items(itemPool);
  ScratchVectors<UiDrawList>::Loan ui(uiPool);
  ScratchVectors<SunLight>::Loan fills(fillPool);
  RenderScene scene;
  scene.items.swap(*items);
  scene.ui.swap(*ui);
  scene.fills.swap(*fills);
  // A headless frame shows nothing: unless something in it takes a picture (a probe's
  // cube map, an image effect) it builds no draw list. Captures draw again themselves.
  scene.picture = !(present && r.Headless() && !anyEffect && !AnyProbePending());
  RenderSystem::BuildScene(scene);
  // Cameras drawn from inside a frame without a picture gather their own list.
  std::optional<FrameSceneScope> frameScene;
  if (scene.picture) frameScene.emplace(scene);
  // Probes asked to render since the last frame draw their cube maps first; the items they
  // serve show them from this frame on.
  bool firstPicture = false;
  for (ReflectionProbe* probe : ReflectionProbe::AllProbes())
    if (probe->Pending()) {
      r.RenderCubemap(scene, probe->GetTransform().Position(), probe->Cubemap());
      firstPicture = firstPicture || !probe->Rendered();
      probe->MarkRendered();
    }
  // A probe's first picture: the items it serves take its cube map.
  if (firstPicture) RenderSystem::BuildScene(scene);
  ScratchVectors<CameraView>::Loan views(viewPool);
  views->reserve(cameras.size());
  for (Camera* c : cameras) {
    views->push_back(c->View());
    c->CollectLines(views->back().lines);
  }
  ScratchVectors<const CameraView*>::Loan ptrs(pointerPool);
  for (const auto& v : *views) ptrs->push_back(&v);
  if (!anyEffect) {
    scene.overlays = overlays;
    r.Render(scene, *ptrs);
  } else {
    // In drawing order; the cameras without effects between two with effects go together.
    draw_order::SortCamerasInPlace(*ptrs);
    ScratchVectors<const CameraView*>::Loan run(pointerPool);
    for (const CameraView* v : *ptrs) {
      const Camera* camera = cameras[static_cast<size_t>(v - views->data())];
      EffectsOf(*camera, *effects);
      if (effects->empty()) {
        run->push_back(v);
        continue;
      }
      if (!run->empty()) {
        scene.overlays = false;
        r.Render(scene, *run);
        run->clear();
      }
      DrawThroughEffects(scene, *v, *effects);
    }
    scene.overlays = overlays;
    r.Render(scene, *run);
    auto& pool = EffectPool();
    if (pool.size() > Camera::AllCameras().size() + 8)
      std::erase_if(pool, [](const auto& entry) {
        for (Camera* c : Camera::AllCameras())
          if (c->InstanceId() == entry.first) return false;
        return true;
      });
  }
  for (Camera* c : cameras) c->ClearLines();
  if (present) {
    // The finished screen, interface included, through the screen's own effects.
    ScreenEffectStage::Run(r);
    r.Present();
  }
  for (Camera* c : cameras) Camera::OnPostRender().Raise(*c);
  KeepUiLists(scene.ui);
  scene.items.swap(*items);
  scene.ui.swap(*ui);
  scene.fills.swap(*fills);
}

}  // namespace

void RenderSystem::Render() {
  // A copy: hooks raised while drawing may enable or disable cameras.
  static ScratchVectors<Camera*> pool;
  ScratchVectors<Camera*>::Loan cameras(pool);
  cameras->assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
  Draw(*cameras, true);
}

// Overlays only with a camera that draws on the screen.
void RenderSystem::RenderCamera(Camera& camera) {
  if (RenderScene* scene = FrameScene()) DrawInFrame(*scene, camera);
  else Draw({&camera}, false, camera.TargetTexture == nullptr);
}

PixelRect RenderSystem::CoveredRect(const Camera& camera) {
  CameraView view = camera.View();
  camera.CollectLines(view.lines);
  if (const RenderScene* scene = FrameScene()) return draw_order::CoveredRect(*scene, view, TargetSizeOf(view));
  return draw_order::CoveredRect(BuildScene(), view, TargetSizeOf(view));
}

int RenderSystem::LargestFittingScale(int scale, glm::ivec2 screen, int maxSize) {
  const int side = std::max({screen.x, screen.y, 1});
  return std::clamp(std::min(scale, maxSize / side), 1, std::max(1, scale));
}

Image RenderSystem::CaptureAtScale(int scale, int* usedScale) {
  IRenderer& r = Graphics::Renderer();
  const int asked = std::max(scale, 1);
  const int fits = LargestFittingScale(asked, r.ScreenSize(), r.MaxRenderBufferSize());
  if (fits < asked)
    Log::Warning("screen capture at " + std::to_string(asked) + "x lowered to " + std::to_string(fits) +
                 "x: the device draws into buffers of at most " + std::to_string(r.MaxRenderBufferSize()) + " pixels");
  if (usedScale) *usedScale = fits;
  static ScratchVectors<Camera*> pool;
  ScratchVectors<Camera*>::Loan cameras(pool);
  cameras->assign(Camera::AllCameras().begin(), Camera::AllCameras().end());
  struct ScaleScope {
    IRenderer& r;
    ~ScaleScope() { r.screenScale = 1; }
  } scope{r};
  r.screenScale = fits;
  Draw(*cameras, false);
  return r.ReadScreen();
}


void RenderSystem::Shutdown() { ScreenEffectStage::Clear(); }

RenderSystem& RenderSystem::Instance() {
  static RenderSystem s;
  return s;
}

void RenderSystem::Install() {
  Runtime::RemoveSystem(&Instance());
  Runtime::AddSystem(&Instance());
}

}  // namespace engine

