#pragma once
// The fluid effect on the main camera. The camera draws its image into the blur texture
// (ImageTarget); then, in the camera's image hook, every frame: the fluid camera (which
// sees only the fluid layer and does not draw on its own) draws with the main camera's
// projection into the fluid texture, over the depth the main camera drew, which the two
// textures share (so blood behind the puppet is hidden by it; the fluid texture's colour
// is cleared to the fluid camera's background and its own clear is skipped for that
// draw); the compositing material blends that texture ("Fluid") over the image in the blur texture; the blur
// texture goes to the screen unchanged, and its mips are built from this frame's image
// when the interface's blur material samples it as "_Blur". With RenderFluid off the
// camera image stays in the blur texture as it is.
//
// Both textures have the camera's pixel size; they are made on the first frame and again
// whenever that size changes, and each time OnRenderTextureReady is raised (unguarded).
// A camera of no pixels makes no texture and passes its image on; a missing FluidCamera
// or Material (with RenderFluid on) or BlurMaterial is logged once and the camera image
// is shown unchanged.
#include <memory>
#include <string>

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Resources::Scripts {

class EffectRenderer : public engine::Component, public engine::IImageEffect {
 public:
  STRIDEON_COMPONENT_TYPE("EffectRenderer")

  std::shared_ptr<engine::Material> Material;
  engine::Ref<engine::Camera> FluidCamera;
  bool RenderFluid = true;
  std::shared_ptr<engine::Material> BlurMaterial;

  static inline engine::Event<> OnRenderTextureReady;

  void Visit(engine::FieldVisitor& v) override;
  void Awake() override;
  void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override;
  // The blur texture (made first where needed): the camera draws its image there, and the
  // fluid is composited over it in place. Null while a piece is missing.
  engine::RenderTexture* ImageTarget(glm::ivec2 pixelSize) override;
  // The blur material's copy is no longer fed ("_BlurFed" 0): panels drawn with it show
  // their plain colour instead of a picture that stopped.
  void OnDisable() override;
  // New fluid and blur textures of `width` × `height`, bound to the materials.
  void CreateTargets(int width, int height);

  const std::shared_ptr<engine::RenderTexture>& FluidTexture() const { return fluidTexture; }
  const std::shared_ptr<engine::RenderTexture>& BlurTexture() const { return blurTexture; }

 private:
  // What the scene failed to give (null: nothing).
  const char* Missing() const;
  void EnsureTargets(glm::ivec2 size);
  engine::Ref<engine::Camera> ownCamera;
  std::shared_ptr<engine::RenderTexture> fluidTexture;
  std::shared_ptr<engine::RenderTexture> blurTexture;
  bool warned_ = false;
};

}  // namespace Varnholt::Strideon::Resources::Scripts
