// A lower render scale (dynamic resolution under a heavy scene) shrinks the screen buffer the
// cameras draw into, while the overlay canvases stay at the window's own pixels: the window
// shows the same sharp text and edges at scale 0.25 as at scale 1.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

// White text and a thin white bar on a dark panel, on an overlay canvas of 320 x 180.
const char* kCanvas = R"({ "objects": [
  { "name": "Canvas",
    "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
    "children": [
      { "name": "Panel",
        "components": [ { "type": "RectTransform", "fields": { "SizeDelta": [300, 160] } },
                        { "type": "Image", "fields": { "Color": [0.1, 0.1, 0.15, 1] } } ] },
      { "name": "Label",
        "components": [ { "type": "RectTransform", "fields": { "AnchoredPosition": [0, 30], "SizeDelta": [280, 40] } },
                        { "type": "Text", "fields": { "Text": "Volume 40 %", "FontSize": 20, "Alignment": 4,
                                                      "Color": [1, 1, 1, 1] } } ] },
      { "name": "Bar",
        "components": [ { "type": "RectTransform", "fields": { "AnchoredPosition": [0, -30], "SizeDelta": [200, 1] } },
                        { "type": "Image", "fields": { "Color": [1, 1, 1, 1] } } ] } ] }
] })";

class InterfaceAtRenderScaleTest : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(320, 180);
  }
  GlRenderer* Gl() { return dynamic_cast<GlRenderer*>(&Graphics::Renderer()); }
  Image WindowAt(float scale, const char* name) {
    Graphics::SetRenderScale(scale, scale);
    Frames(3);
    Image img = Gl()->ReadWindow();
    img.SavePng(Artifact(name));
    return img;
  }
};

TEST_F(InterfaceAtRenderScaleTest, OverlaysStaySharpWhileTheScreenBufferShrinks) {
  if (IsSkipped()) return;
  ASSERT_NE(Gl(), nullptr);
  auto* eye = GameObject::Create("Camera");
  auto* cam = eye->AddComponent<Camera>();
  cam->ClearFlags = ClearMode::SolidColor;
  cam->BackgroundColor = {0, 0, 1, 1};
  SceneFile::Build(nlohmann::json::parse(kCanvas), "interface_at_scale.json", SceneManager::ActiveScene());
  const Image full = WindowAt(1, "interface_scale_1.png");
  const Image quarter = WindowAt(0.25f, "interface_scale_0_25.png");
  EXPECT_EQ(Graphics::ScreenSize(), glm::ivec2(80, 45)) << "the cameras' buffer shrinks";
  ASSERT_EQ(full.Width(), quarter.Width());
  ASSERT_EQ(full.Height(), quarter.Height());
  // Over the panel (the text, the bar and the panel around them) the two frames agree
  // pixel for pixel but for rounding; a buffer stretched four times would smear them.
  int off = 0, total = 0;
  for (int y = 15; y < 165; ++y)
    for (int x = 15; x < 305; ++x) {
      const Rgba8 p = full.At(x, y), q = quarter.At(x, y);
      off += std::abs(p.r - q.r) > 8 || std::abs(p.g - q.g) > 8 || std::abs(p.b - q.b) > 8;
      ++total;
    }
  EXPECT_LT(off, total / 200) << off << " of " << total << " pixels differ";
  // The one-pixel bar is one white row, not a grey band.
  int whiteRows = 0;
  for (int y = 110; y < 130; ++y) whiteRows += quarter.At(160, y).r > 240;
  EXPECT_EQ(whiteRows, 1);
  // Outside the panel the camera's clear colour still shows.
  EXPECT_GT(quarter.At(5, 5).b, 240);
  Graphics::SetRenderScale(1, 1);
}

}  // namespace
}  // namespace engine
