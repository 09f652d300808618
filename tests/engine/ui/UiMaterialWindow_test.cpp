// Graphics drawn with a material of their own in a real window (SDL's offscreen driver,
// Mesa's software rasteriser): the interface blur's material shows the picture it samples
// under the graphic's colour where its panel is (or, unfed, the plain colour), beside it a
// graphic of the canvas's own material, and a mask still cuts the custom one.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "engine/render/Image.h"
#include "engine/render/Material.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/Texture.h"
#include "engine/scene/Scene.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/WindowFixture.h"

namespace engine::ui {
namespace {

// 640 x 360 at a 640 x 360 reference: canvas units are pixels, origin at the centre.
const char* kScene = R"({ "objects": [
  { "name": "Camera", "components": [ { "type": "Camera",
      "fields": { "ClearFlags": 2, "BackgroundColor": [0, 0, 1, 1] } } ] },
  { "name": "Canvas",
    "components": [ { "type": "RectTransform" }, { "type": "Canvas" } ],
    "children": [
      { "name": "Plain",
        "components": [ { "type": "RectTransform", "fields": { "AnchoredPosition": [-160, 0], "SizeDelta": [100, 100] } },
                        { "type": "Image", "fields": { "Color": [1, 1, 1, 1] } } ] },
      { "name": "Blurred",
        "components": [ { "type": "RectTransform", "fields": { "AnchoredPosition": [0, 0], "SizeDelta": [100, 100] } },
                        { "type": "Image", "fields": { "Color": [0, 1, 0, 0.25], "Material": "materials/UIBlur.json" } } ] },
      { "name": "Mask",
        "components": [ { "type": "RectTransform", "fields": { "AnchoredPosition": [160, 0], "SizeDelta": [100, 50] } },
                        { "type": "Image" }, { "type": "Mask", "fields": { "ShowMaskGraphic": false } } ],
        "children": [
          { "name": "MaskedBlur",
            "components": [ { "type": "RectTransform", "fields": { "SizeDelta": [100, 100] } },
                            { "type": "Image", "fields": { "Color": [1, 1, 1, 0], "Material": "materials/UIBlur.json" } } ] } ] } ] }
] })";

class UiMaterialWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(640, 360);
  }
};

TEST_F(UiMaterialWindowTest, AGraphicWithItsOwnMaterialDrawsWithItsShader) {
  if (IsSkipped()) return;
  // What the blur samples: a red picture of the screen.
  auto blur = RenderAssets::GetMaterial("materials/UIBlur.json");
  blur->SetTexture("_Blur", std::make_shared<Texture2D>(Image(16, 16, Rgba8{255, 0, 0, 255})));
  blur->SetFloat("_BlurFed", 1);
  SceneFile::Build(nlohmann::json::parse(kScene), "ui_material.json", SceneManager::ActiveScene());
  Image img = Shot("ui_material.png", 3);
  const int cx = img.Width() / 2, cy = img.Height() / 2;
  const Rgba8 plain = img.At(cx - 160, cy), blurred = img.At(cx, cy);
  EXPECT_GT(plain.r, 240);
  EXPECT_GT(plain.g, 240) << "the canvas's own material: the white sprite";
  // The red picture under a quarter of green, opaque: (0.75, 0.25, 0).
  EXPECT_NEAR(blurred.r, 191, 4);
  EXPECT_NEAR(blurred.g, 64, 4);
  EXPECT_LT(blurred.b, 6) << "opaque: none of the blue background";
  // Inside the mask the custom material draws; above and below it, the background.
  EXPECT_GT(img.At(cx + 160, cy).r, 240);
  for (int dy : {-40, 40}) {
    const Rgba8 out = img.At(cx + 160, cy + dy);
    EXPECT_LT(out.r, 15) << dy;
    EXPECT_GT(out.b, 240) << dy;
  }
  // Unfed, the panel is its colour, blended: a quarter green over the blue.
  blur->SetFloat("_BlurFed", 0);
  img = Shot("ui_material_unfed.png", 2);
  const Rgba8 unfed = img.At(cx, cy);
  EXPECT_LT(unfed.r, 6);
  EXPECT_NEAR(unfed.g, 64, 4);
  EXPECT_NEAR(unfed.b, 191, 4);
  RenderAssets::Clear();  // the shared material goes back to its file's values
}

}  // namespace
}  // namespace engine::ui
