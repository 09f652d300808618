// Image effects and the full-screen blit in a real window: a camera's image goes
// through a material on its way to the screen, and overlays still come last.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderFile.h"
#include "engine/render/Texture.h"
#include "tests/support/InvertShader.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

const char* const kInvert = test::kInvertShader;

class Invert : public Component, public IImageEffect {
 public:
  std::shared_ptr<Material> material;
  void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
    Graphics::Blit(source, destination, material.get());
  }
};

class ImageEffectWindow : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(160, 90);
  }
};

TEST_F(ImageEffectWindow, TheCameraImageReachesTheScreenThroughTheEffectsMaterial) {
  if (IsSkipped()) return;
  auto* go = GameObject::Create("Camera");
  auto* cam = go->AddComponent<Camera>();
  cam->ClearFlags = ClearMode::SolidColor;
  cam->BackgroundColor = {0.2f, 0.6f, 1.0f, 1};
  Image plain = Shot("image_effect_plain.png", 1);
  auto* effect = go->AddComponent<Invert>();
  effect->material = std::make_shared<Material>(shaderfile::Parse(kInvert, "invert"));
  Image inverted = Shot("image_effect_inverted.png", 1);
  const Image::Pixel p = plain.At(80, 45), q = inverted.At(80, 45);
  EXPECT_NEAR(p.r, 51, 2);
  EXPECT_NEAR(q.r, 255 - 51, 2);
  EXPECT_NEAR(q.g, 255 - 153, 2);
  EXPECT_NEAR(q.b, 0, 2);
  // A plain copy changes nothing.
  effect->material = nullptr;
  Image copied = Shot("image_effect_copy.png", 1);
  EXPECT_NEAR(copied.At(80, 45).r, p.r, 1);
  EXPECT_NEAR(copied.At(80, 45).b, p.b, 1);
}

}  // namespace
}  // namespace engine
