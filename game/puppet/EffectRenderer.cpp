#include "game/puppet/EffectRenderer.h"

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderAssets.h"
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

// A texture of one pixel of `c`: copied over a whole target, it clears its colours alone.
engine::Texture& ClearColour(const engine::Color& c) {
  static const auto texture = std::make_shared<engine::Texture2D>(engine::Image(1, 1), false);
  const engine::Image::Pixel p = engine::Image::ToPixel(c);
  if (!(texture->GetImage().At(0, 0) == p)) texture->SetImage(engine::Image(1, 1, p));
  return *texture;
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
  // The depth buffer of the camera image's format, so that its depth can be copied in.
  fluidTexture = std::make_shared<RenderTexture>(width, height, 24);
  fluidTexture->useMipmaps = true;
  fluidTexture->name = "Fluid";
  blurTexture = std::make_shared<RenderTexture>(width, height, 16);
  blurTexture->useMipmaps = true;
  blurTexture->name = "_Blur";
  if (RenderFluid) {
    FluidCamera->TargetTexture = fluidTexture;
    Material->SetTexture("Fluid", fluidTexture);
  }
  BlurMaterial->SetTexture("_Blur", blurTexture);
  OnRenderTextureReady.RaiseUnguarded();
}

void EffectRenderer::OnRenderImage(RenderTexture& source, RenderTexture* destination) {
  engine::Camera* own = ownCamera.Get();
  const glm::ivec2 size = own ? own->PixelSize() : glm::ivec2(0);
  const char* missing = !own                                ? "its camera"
                        : RenderFluid && !FluidCamera       ? "FluidCamera"
                        : RenderFluid && !Material          ? "Material"
                        : !BlurMaterial                     ? "BlurMaterial"
                                                            : nullptr;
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
  if (!fluidTexture || fluidTexture->Width() != size.x || fluidTexture->Height() != size.y)
    CreateTargets(size.x, size.y);
  if (RenderFluid) {
    engine::Camera& fluid = *FluidCamera;
    fluid.SetProjectionMatrix(own->ProjectionMatrix());
    // Particles are drawn over what the main camera drew, depth tested against it.
    Graphics::CopyDepth(source, *fluidTexture);
    Graphics::Blit(ClearColour(fluid.BackgroundColor), fluidTexture.get());
    const engine::ClearMode clear = fluid.ClearFlags;
    fluid.ClearFlags = engine::ClearMode::Nothing;
    fluid.Render();
    fluid.ClearFlags = clear;
    Graphics::Blit(source, blurTexture.get(), Material.get());
  } else {
    Graphics::Blit(source, blurTexture.get());
  }
  Graphics::Renderer().GenerateMips(*blurTexture);
  if (BlurMaterial->GetFloat("_BlurFed") < 0.5f) BlurMaterial->SetFloat("_BlurFed", 1);
  Graphics::Blit(*blurTexture, destination);
}

}  // namespace Varnholt::Strideon::Resources::Scripts
