// The whole path in a real window (SDL's offscreen driver, Mesa's software
// rasteriser): a scene file with a camera, the sun, a plane and a box, drawn
// by the render system, read back and saved.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

// Object order matters: SetUp() picks objects out of the built list by index, 0 for the camera, 2
// for the ground and 3 for the box. The camera looks at the box from -x and -z, so both of those
// side faces are in the picture for the brightness checks.
const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Camera", "position": [-4, 3, -3.5], "rotation": [25.3, 48.8, 0],
    "components": [ { "type": "Camera", "fields": { "ClearFlags": 2, "BackgroundColor": [0.1, 0.1, 0.15, 1] } } ] },
  { "id": 2, "name": "Sun", "rotation": [56.1, 116.6, 0],
    "components": [ { "type": "Light", "fields": { "Color": [1, 1, 1, 1] } } ] },
  { "id": 3, "name": "Ground", "components": [ { "type": "MeshRenderer", "fields": { "Mesh": "Plane" } } ] },
  { "id": 4, "name": "Box", "position": [0, 0.5, 0],
    "components": [ { "type": "MeshRenderer", "fields": { "Mesh": "Cube" } } ] }
] })";

class RenderSystemWindowTest : public test::WindowFixture {
 protected:
  // OpenWindow() can mark the test as skipped, but that does not leave this function, so the flag
  // is tested before anything is built. When it is set, GoogleTest does not run the test body, and
  // camera staying null does no harm.
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(480, 270);
    if (IsSkipped()) return;
    Graphics::AmbientLight() = {0.2f, 0.2f, 0.2f, 1};
    roots = SceneFile::Build(nlohmann::json::parse(kScene), "window.json", SceneManager::ActiveScene());
    camera = roots[0]->GetComponent<Camera>();
    roots[2]->GetComponent<MeshRenderer>()->GetMaterial()->SetMainColor({0.8f, 0.8f, 0.8f, 1});
    roots[3]->GetComponent<MeshRenderer>()->GetMaterial()->SetMainColor({0.9f, 0.6f, 0.3f, 1});
  }
  // Brightness, 0 to 255, of the picture where a world point appears. Screen y counts up from the
  // bottom and image rows count down from the top, hence the flip: in a 270-high image, screen y 0
  // reads row 269. A small block is averaged so that one odd pixel does not decide a check.
  float Luma(const Image& img, const Vec3& world) {
    Vec3 s = camera->WorldToScreenPoint(world);
    int x = int(s.x), y = img.Height() - 1 - int(s.y);
    Color c = img.Mean(x - 2, y - 2, x + 3, y + 3);
    return 255 * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
  }
  std::vector<GameObject*> roots;
  Camera* camera = nullptr;
};

TEST_F(RenderSystemWindowTest, SceneFileDrawsLitShadowedAndShowsARenderTexture) {
  // A second camera draws the box into a texture that a quad shows.
  auto* eye = GameObject::Create("Eye");
  eye->GetTransform().SetPosition({0, 0.5f, 4});
  eye->GetTransform().SetRotation(math::LookRotation({0, 0, -1}));
  auto* eyeCam = eye->AddComponent<Camera>();
  eyeCam->TargetTexture = std::make_shared<RenderTexture>(128, 128);
  eyeCam->ClearFlags = ClearMode::SolidColor;
  eyeCam->BackgroundColor = {0.9f, 0.1f, 0.6f, 1};
  // Clears the bit of layer 5, the layer given to the quad below, so this camera does not draw the
  // quad that shows its own target texture.
  eyeCam->CullingMask = ~(1u << 5);
  auto* screen = GameObject::Create("Screen");
  screen->SetLayer(5);
  Vec3 quadPos(-1.5f, 1.2f, 0.8f);
  screen->GetTransform().SetPosition(quadPos);
  // The quad's forward axis points away from the main camera, so that camera sees it square on.
  screen->GetTransform().SetRotation(math::LookRotation(quadPos - camera->GetTransform().Position()));
  screen->GetTransform().SetLocalScale(Vec3(1.5f));
  auto* quad = screen->AddComponent<MeshRenderer>();
  quad->SetMesh(primitives::Builtin("Quad"));
  // A shadow from the quad could fall on the ground points measured below.
  quad->CastShadows = false;
  auto tv = Material::Create("Unlit/Texture");
  tv->SetMainTexture(eyeCam->TargetTexture);
  quad->SetSharedMaterial(tv);

  Frames(1);
  Image on = Graphics::CaptureScreen();
  ASSERT_TRUE(on.SavePng(Artifact("scene_file_shadows_on.png")));
  // The setting acts on frames drawn after it, so another frame is needed before the second
  // capture.
  Graphics::Settings().shadows = false;
  Frames(1);
  Image off = Graphics::CaptureScreen();
  ASSERT_TRUE(off.SavePng(Artifact("scene_file_shadows_off.png")));

  EXPECT_EQ(on.Width(), 480);
  EXPECT_GT(Luma(on, {-0.5f, 0.5f, 0}), Luma(on, {0, 0.5f, -0.5f}) + 40);  // lit face, shaded face
  // The sun shines toward +x, down and -z. Going back toward it from inShadow, the ray rises
  // through the box, while open lies on the side the light comes from.
  const Vec3 inShadow(0.8f, 0, -0.6f), open(-2, 0, 1);
  EXPECT_LT(Luma(on, inShadow), Luma(on, open) - 60);
  // With shadows off, both points are the same flat ground under the same directional light, so
  // only a small difference is allowed.
  EXPECT_NEAR(Luma(off, inShadow), Luma(off, open), 12);
  // The quad's upper left shows the second camera's clear colour.
  Vec3 corner = quadPos + screen->GetTransform().Rotation() * Vec3(-0.6f, 0.6f, 0);
  // The quad is scaled by 1.5 and reaches 0.75 from its centre, so an offset of 0.6 stays inside
  // its edge.
  Vec3 s = camera->WorldToScreenPoint(corner);
  Color c = on.Mean(int(s.x) - 1, on.Height() - 1 - int(s.y) - 1, int(s.x) + 2, on.Height() - int(s.y) + 1);
  EXPECT_NEAR(c.r, 0.9f, 0.05f);
  EXPECT_NEAR(c.g, 0.1f, 0.05f);
  EXPECT_NEAR(c.b, 0.6f, 0.05f);
}

}  // namespace
}  // namespace engine
