// Cameras draw on the screen multisampled, while overlays and blits draw on the resolved
// screen itself: what one of them drew is still there when the other draws next in the
// frame, and the screen read after the frame is that frame, with and without samples.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/ShaderFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "tests/support/InvertShader.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

using test::Describe;

const char* const kInvert = test::kInvertShader;

// A camera's image onto the screen through a blit, inverted.
class Invert : public Component, public IImageEffect {
 public:
  std::shared_ptr<Material> material = std::make_shared<Material>(shaderfile::Parse(kInvert, "invert"));
  void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
    Graphics::Blit(source, destination, material.get());
  }
};

bool Near(Image::Pixel p, Color c) {
  auto near = [](int a, float b) { return std::abs(a - static_cast<int>(b * 255 + 0.5f)) <= 2; };
  return near(p.r, c.r) && near(p.g, c.g) && near(p.b, c.b);
}


class ScreenLayersWindow : public test::SmallWindowFixture {};

// The first camera's picture reaches the screen inverted by its effect (a blit onto the
// screen); the second camera, drawn after it, clears as the row says.
TEST_F(ScreenLayersWindow, ACameraDrawnAfterABlitKeepsWhatItDoesNotPaintOver) {
  if (IsSkipped()) return;
  const Color blue{0.2f, 0.4f, 1.0f, 1}, inverted{0.8f, 0.6f, 0.0f, 1}, red{1, 0, 0, 1};
  struct Row {
    const char* name;
    ClearMode clear;
    Vec4 rect;
    Color left, right;
  };
  const Row rows[] = {
      {"depth only over the whole screen", ClearMode::DepthOnly, {0, 0, 1, 1}, inverted, inverted},
      {"a colour clear of the right half", ClearMode::SolidColor, {0.5f, 0, 0.5f, 1}, inverted, red},
      {"a colour clear of the whole screen", ClearMode::SolidColor, {0, 0, 1, 1}, red, red},
  };
  auto* first = GameObject::Create("First")->AddComponent<Camera>();
  first->ClearFlags = ClearMode::SolidColor;
  first->BackgroundColor = blue;
  first->GetGameObject().AddComponent<Invert>();
  auto* second = GameObject::Create("Second")->AddComponent<Camera>();
  second->Depth = 1;
  second->BackgroundColor = red;
  for (int samples : {4, 1})
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.name) + ", samples " + std::to_string(samples));
      Graphics::Renderer().settings.antiAliasing = samples;
      second->ClearFlags = row.clear;
      second->Rect = row.rect;
      const Image shot = Shot("screen_layers_after_blit.png", 2);
      EXPECT_TRUE(Near(shot.At(20, 45), row.left)) << Describe(shot.At(20, 45));
      EXPECT_TRUE(Near(shot.At(140, 45), row.right)) << Describe(shot.At(140, 45));
    }
}

// Nothing but a camera drew: the frame goes to the window straight from the samples, and
// the screen read afterwards is still that frame, not the one before.
TEST_F(ScreenLayersWindow, TheScreenReadAfterAFrameOfOnlyACameraIsThatFrame) {
  if (IsSkipped()) return;
  auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
  cam->ClearFlags = ClearMode::SolidColor;
  for (int samples : {4, 1})
    for (const Color c : {Color{0.1f, 0.8f, 0.3f, 1}, Color{0.9f, 0.9f, 0.1f, 1}, Color{0.3f, 0.1f, 0.7f, 1}}) {
      SCOPED_TRACE("samples " + std::to_string(samples));
      Graphics::Renderer().settings.antiAliasing = samples;
      cam->BackgroundColor = c;
      const Image shot = Shot("screen_layers_camera_only.png", 1);
      EXPECT_TRUE(Near(shot.At(80, 45), c)) << Describe(shot.At(80, 45));
    }
}

}  // namespace
}  // namespace engine
