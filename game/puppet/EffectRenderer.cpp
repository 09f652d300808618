#include "game/puppet/EffectRenderer.h"

#include "engine/core/Log.h"
#include <algorithm>
#include <cmath>

#include "engine/render/Graphics.h"
#include "engine/render/PixelRect.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/FieldVisitor.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Resources::Scripts::EffectRenderer, "EffectRenderer");

namespace Varnholt::Strideon::Resources::Scripts {

using engine::Graphics;
using engine::RenderTexture;

namespace {
void MaterialField(engine::FieldVisitor& v, const char* name, std::shared_ptr<engine::Material>& m) {
  std::string key = m ? engine::RenderAssets::KeyOf(m) : std::string();
  v.Field(name, key);
  if (!v.Reading()) return;
  try {
    m = key.empty() ? nullptr : engine::RenderAssets::GetMaterial(key);
  } catch (const engine::Error& e) {
    throw engine::Error(v.Where() + " field '" + name + "': " + e.what());
  }
}

// How far (in pixels) the compositing material's blur reaches from the fluid it reads: it
// changes the camera image only that near the fluid's pixels.
int CompositeReach(const engine::Material& composite) {
  const float radius = std::abs(composite.GetFloat("_BlurRadius", 0));
  return static_cast<int>(std::ceil(std::min(radius, 256.0f))) + 2;
}

engine::BlitRect Fractions(const engine::PixelRect& r, glm::ivec2 size) {
  const glm::vec4 f(float(r.x0) / size.x, float(r.y0) / size.y, float(r.x1) / size.x, float(r.y1) / size.y);
  return {f, f};
}
}  // namespace

void EffectRenderer::Visit(engine::FieldVisitor& v) {
  MaterialField(v, "Material", Material);
  v.Field("FluidCamera", FluidCamera);
  v.Field("RenderFluid", RenderFluid);
  MaterialField(v, "BlurMaterial", BlurMaterial);
}

void EffectRenderer::Awake() { ownCamera = GetComponent<engine::Camera>(); }

void EffectRenderer::OnDisable() {
  if (BlurMaterial && blurTexture) BlurMaterial->SetFloat("_BlurFed", 0);
}

void EffectRenderer::CreateTargets(int width, int height) {
  // The camera draws its image straight into the blur texture (see ImageTarget), so that
  // has the depth buffer the camera draws with; the fluid is drawn over that same depth.
  // Only the fluid's picture is sampled: it has no mip levels to build.
  blurTexture = std::make_shared<RenderTexture>(width, height, 24);
  blurTexture->useMipmaps = true;
  fluidTexture = std::make_shared<RenderTexture>(width, height, 24);
  fluidTexture->name = "Fluid";
  fluidTexture->ShareDepth(blurTexture);
  blurTexture->name = "_Blur";
  if (RenderFluid) {
    FluidCamera->TargetTexture = fluidTexture;
    Material->SetTexture("Fluid", fluidTexture);
  }
  BlurMaterial->SetTexture("_Blur", blurTexture);
  OnRenderTextureReady.RaiseUnguarded();
}

const char* EffectRenderer::Missing() const {
  return !ownCamera.Get()                ? "its camera"
         : RenderFluid && !FluidCamera   ? "FluidCamera"
         : RenderFluid && !Material      ? "Material"
         : !BlurMaterial                 ? "BlurMaterial"
                                         : nullptr;
}

void EffectRenderer::EnsureTargets(glm::ivec2 size) {
  if (!fluidTexture || fluidTexture->Width() != size.x || fluidTexture->Height() != size.y)
    CreateTargets(size.x, size.y);
}

RenderTexture* EffectRenderer::ImageTarget(glm::ivec2 pixelSize) {
  if (Missing()) return nullptr;
  const glm::ivec2 size = ownCamera.Get()->PixelSize();
  if (size != pixelSize || size.x <= 0 || size.y <= 0) return nullptr;
  EnsureTargets(size);
  return blurTexture.get();
}

void EffectRenderer::OnRenderImage(RenderTexture& source, RenderTexture* destination) {
  engine::Camera* own = ownCamera.Get();
  const glm::ivec2 size = own ? own->PixelSize() : glm::ivec2(0);
  const char* missing = Missing();
  if (missing) {
    if (!warned_) {
      engine::Log::Error("EffectRenderer on '" + GetGameObject().Name() + "' has no " + missing +
                         ": the camera image is shown as it is");
      warned_ = true;
    }
    Graphics::Blit(source, destination);
    return;
  }
  if (size.x <= 0 || size.y <= 0) {
    Graphics::Blit(source, destination);
    return;
  }
  EnsureTargets(size);
  // The camera drew straight into the blur texture, unless another effect came first.
  if (&source != blurTexture.get()) {
    Graphics::Blit(source, blurTexture.get());
    if (RenderFluid) Graphics::CopyDepth(source, *blurTexture);
  }
  if (RenderFluid) {
    engine::Camera& fluid = *FluidCamera;
    fluid.SetProjectionMatrix(own->ProjectionMatrix());
    // The fluid camera draws over the depth the main camera drew (the blur texture's, which
    // the fluid texture shares: blood behind the puppet is hidden by it), into the pixels
    // its particles can cover; the composite
    // changes the image only within its reach of them. The colour outside those pixels
    // is the background's, which the composite leaves as the image is where it is clear.
    const engine::PixelRect whole = engine::PixelRect::Whole(size);
    engine::PixelRect covered = engine::RenderSystem::CoveredRect(fluid).Within(whole);
    if (fluid.BackgroundColor.a != 0) covered = whole;  // the composite may show it everywhere
    const int reach = CompositeReach(*Material);
    const engine::PixelRect composited = covered.Grown(reach).Within(whole);
    // Every fluid pixel the composite reads.
    const engine::PixelRect drawn = composited.Grown(reach).Within(whole);
    if (!drawn.Empty()) {
      Graphics::ClearColor(*fluidTexture, fluid.BackgroundColor, drawn);
      const engine::ClearMode clear = fluid.ClearFlags;
      fluid.ClearFlags = engine::ClearMode::Nothing;
      fluid.Render();
      fluid.ClearFlags = clear;
      // The composite blends the blood over the image where it is, in place.
      Graphics::BlitRects(*fluidTexture, blurTexture.get(), Material.get(), {Fractions(composited, size)});
    }
  }
  // The renderer builds the blur texture's mips, from this frame's image, when the blur
  // material next samples it: the levels it samples, no more (all where it does not say).
  blurTexture->mipLevels =
      BlurMaterial->HasProperty("_BlurLevel")
          ? static_cast<int>(std::ceil(std::clamp(BlurMaterial->GetFloat("_BlurLevel"), 1.0f, 16.0f)))
          : 0;
  if (BlurMaterial->GetFloat("_BlurFed") < 0.5f) BlurMaterial->SetFloat("_BlurFed", 1);
  Graphics::Blit(*blurTexture, destination);
}

}  // namespace Varnholt::Strideon::Resources::Scripts
