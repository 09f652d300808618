// A frame of cameras and overlay canvases in a real window, composed straight on the window
// where nothing needs it in a texture and on the screen buffer where something does: either
// way the window shows what a read of the screen gives, and cameras drawn over a camera that
// drew only its clear colour find its colour and a cleared depth.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/ImageEffect.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/ScreenEffectStage.h"
#include "engine/render/ShaderFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Mask.h"
#include "tests/support/InvertShader.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

using test::Describe;

// 160 x 90: a half-transparent red panel over the left half, a green square at the right,
// and (when `mask` is set) a square cut by a mask at the bottom right.
const char* kCanvas = R"({ "objects": [
  { "name": "Canvas",
    "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
    "children": [
      { "name": "Panel",
        "components": [ { "type": "RectTransform", "fields": { "AnchoredPosition": [-40, 0], "SizeDelta": [80, 90] } },
                        { "type": "Image", "fields": { "Color": [1, 0, 0, 0.5] } } ] },
      { "name": "Square",
        "components": [ { "type": "RectTransform", "fields": { "AnchoredPosition": [60, 25], "SizeDelta": [20, 20] } },
                        { "type": "Image", "fields": { "Color": [0, 1, 0, 1] } } ] } ] }
] })";
const char* kMask = R"({ "objects": [
  { "name": "MaskCanvas",
    "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
    "children": [
      { "name": "Mask",
        "components": [ { "type": "RectTransform", "fields": { "AnchoredPosition": [60, -25], "SizeDelta": [20, 10] } },
                        { "type": "Image" }, { "type": "Mask", "fields": { "ShowMaskGraphic": false } } ],
        "children": [
          { "name": "Masked",
            "components": [ { "type": "RectTransform", "fields": { "SizeDelta": [20, 20] } },
                            { "type": "Image", "fields": { "Color": [1, 1, 0, 1] } } ] } ] } ] }
] })";

class InvertScreen : public IImageEffect {
 public:
  std::shared_ptr<Material> material = std::make_shared<Material>(shaderfile::Parse(test::kInvertShader, "invert"));
  void OnRenderImage(RenderTexture& source, RenderTexture* destination) override {
    Graphics::Blit(source, destination, material.get());
  }
};

int Largest(const Image& a, const Image& b) {
  int most = 0;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const Rgba8 p = a.At(x, y), q = b.At(x, y);
      most = std::max({most, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    }
  return most;
}

bool Near(Rgba8 p, int r, int g, int b) {
  return std::abs(p.r - r) <= 3 && std::abs(p.g - g) <= 3 && std::abs(p.b - b) <= 3;
}


class OverlayOnWindowTest : public test::SmallWindowFixture {
 protected:
  GlRenderer* Gl() { return dynamic_cast<GlRenderer*>(&Graphics::Renderer()); }
};

TEST_F(OverlayOnWindowTest, TheWindowShowsWhatTheScreenReadGives) {
  if (IsSkipped()) return;
  ASSERT_NE(Gl(), nullptr);
  struct Row {
    const char* name;
    int samples;
    bool cube, mask, reads, effect;
  };
  const Row rows[] = {
      {"a camera's clear colour under the canvas", 4, false, false, false, false},
      {"a cube under the canvas", 4, true, false, false, false},
      {"one sample a pixel", 1, true, false, false, false},
      {"a masked canvas too", 4, false, true, false, false},
      {"a recording reading the screen", 4, false, false, true, false},
      {"an effect on the finished screen", 4, true, false, false, true},
  };
  auto* eye = GameObject::Create("Camera");
  eye->GetTransform().SetPosition({0, 0, -4});
  auto* cam = eye->AddComponent<Camera>();
  cam->ClearFlags = ClearMode::SolidColor;
  cam->BackgroundColor = {0, 0, 1, 1};
  auto* box = GameObject::Create("Box");
  box->AddComponent<MeshRenderer>()->SetMesh(RenderAssets::GetMesh("Cube"));
  SceneFile::Build(nlohmann::json::parse(kCanvas), "overlay_on_window.json", SceneManager::ActiveScene());
  GameObject* mask = nullptr;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Graphics::Renderer().settings.antiAliasing = row.samples;
    box->SetActive(row.cube);
    if (row.mask && !mask) {
      SceneFile::Build(nlohmann::json::parse(kMask), "overlay_mask.json", SceneManager::ActiveScene());
      mask = &FindObjectOfType<ui::Mask>()->GetGameObject();
    }
    if (mask) mask->SetActive(row.mask);
    InvertScreen invert;
    if (row.effect) ScreenEffectStage::Add(&invert);
    for (int f = 0; f < 3; ++f) {
      if (row.reads) Graphics::Renderer().ExpectScreenReads();
      Frames(1);
    }
    const Image window = Gl()->ReadWindow();
    const Image screen = Graphics::CaptureScreen();
    ScreenEffectStage::Remove(&invert);
    window.SavePng(Artifact("overlay_on_window.png"));
    ASSERT_EQ(window.Width(), screen.Width());
    ASSERT_EQ(window.Height(), screen.Height());
    EXPECT_LE(Largest(window, screen), 1);
    // The panel's red over the blue clear, the green square; inverted by the effect.
    const Rgba8 panel = screen.At(5, 5), square = screen.At(140, 20);
    if (row.effect) {
      EXPECT_TRUE(Near(panel, 127, 255, 128)) << Describe(panel);
      EXPECT_TRUE(Near(square, 255, 0, 255)) << Describe(square);
    } else {
      EXPECT_TRUE(Near(panel, 128, 0, 127)) << Describe(panel);
      EXPECT_TRUE(Near(square, 0, 255, 0)) << Describe(square);
    }
    if (row.mask) {
      EXPECT_TRUE(Near(screen.At(140, 70), 255, 255, 0)) << "inside the mask: " << Describe(screen.At(140, 70));
      EXPECT_TRUE(Near(screen.At(140, 62), 0, 0, 255)) << "outside it: " << Describe(screen.At(140, 62));
    }
  }
}

// Frame after frame composed on the window, the canvases' vertex buffers are reused: each
// frame took new ones (never freed), and a desktop left open grew by megabytes a minute.
TEST_F(OverlayOnWindowTest, FramesComposedOnTheWindowReuseTheCanvasBuffers) {
  if (IsSkipped()) return;
  ASSERT_NE(Gl(), nullptr);
  auto* eye = GameObject::Create("Camera");
  eye->GetTransform().SetPosition({0, 0, -4});
  auto* cam = eye->AddComponent<Camera>();
  cam->ClearFlags = ClearMode::SolidColor;
  cam->BackgroundColor = {0, 0, 1, 1};
  GameObject::Create("Box")->AddComponent<MeshRenderer>()->SetMesh(RenderAssets::GetMesh("Cube"));
  SceneFile::Build(nlohmann::json::parse(kCanvas), "overlay_on_window.json", SceneManager::ActiveScene());
  Graphics::Renderer().settings.antiAliasing = 4;
  Frames(5);
  const size_t settled = Gl()->UiBufferCount();
  Frames(60);
  EXPECT_EQ(Gl()->UiBufferCount(), settled);
  // And the window still shows the canvas over the cube's frame.
  const Image window = Gl()->ReadWindow();
  EXPECT_LE(Largest(window, Graphics::CaptureScreen()), 1);
  EXPECT_TRUE(Near(window.At(140, 20), 0, 255, 0)) << Describe(window.At(140, 20));
}

// The first camera draws nothing but its clear colour; the second, after it, draws a cube
// without clearing colour. The cube moves away between frames, so a depth left from the
// frame before would hide it.
TEST_F(OverlayOnWindowTest, ACameraOverAClearOnlyCameraFindsItsColourAndAClearedDepth) {
  if (IsSkipped()) return;
  ASSERT_NE(Gl(), nullptr);
  SceneFile::Build(nlohmann::json::parse(kCanvas), "overlay_on_window.json", SceneManager::ActiveScene());
  auto* back = GameObject::Create("Back")->AddComponent<Camera>();
  back->ClearFlags = ClearMode::SolidColor;
  back->BackgroundColor = {0, 0, 1, 1};
  back->CullingMask = 0;
  auto* eye = GameObject::Create("Front");
  eye->GetTransform().SetPosition({0, 0, -4});
  auto* front = eye->AddComponent<Camera>();
  front->Depth = 1;
  auto* box = GameObject::Create("Box");
  box->AddComponent<MeshRenderer>()->SetMesh(RenderAssets::GetMesh("Cube"));
  for (ClearMode clear : {ClearMode::DepthOnly, ClearMode::Nothing}) {
    SCOPED_TRACE(clear == ClearMode::DepthOnly ? "depth cleared" : "nothing cleared");
    front->ClearFlags = clear;
    box->GetTransform().SetPosition({0, 0, -2.5f});
    Frames(2);
    box->GetTransform().SetPosition({0, 0, 2});
    Frames(1);
    const Image window = Gl()->ReadWindow();
    const Image screen = Graphics::CaptureScreen();
    screen.SavePng(Artifact("overlay_over_clear_only.png"));
    EXPECT_LE(Largest(window, screen), 1);
    const Rgba8 centre = screen.At(80, 45), corner = screen.At(150, 85);
    EXPECT_FALSE(Near(centre, 0, 0, 255)) << "the cube: " << Describe(centre);
    EXPECT_TRUE(Near(corner, 0, 0, 255)) << "the first camera's colour: " << Describe(corner);
    EXPECT_TRUE(Near(screen.At(140, 20), 0, 255, 0)) << "the canvas: " << Describe(screen.At(140, 20));
  }
}

}  // namespace
}  // namespace engine
