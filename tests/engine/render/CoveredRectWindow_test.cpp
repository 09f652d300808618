// The pixels a camera's drawing can touch, against what it really draws in a window (SDL's
// offscreen driver, Mesa's software rasteriser): billboard particles spread around their
// centres, a mesh, nothing in view, and a camera standing inside what it sees.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/math/Random.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/ShaderFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "tests/support/WindowFixture.h"

namespace engine {
namespace {

// Discs facing the camera, widened by _Spread like the fluid's, drawn white.
const char* const kSpreadDisc = R"(#pragma queue 3000
#pragma zwrite off
#pragma cull Off
#pragma property _Spread 2.5
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
layout(location = 2) in vec2 a_Uv;
uniform mat4 u_Model;
uniform mat4 u_View;
uniform mat4 u_ViewProjection;
uniform float _Spread;
out vec2 v_Uv;
void main() {
  vec3 centre = (u_Model * vec4(a_Position, 1.0)).xyz;
  vec3 right = vec3(u_View[0][0], u_View[1][0], u_View[2][0]);
  vec3 up = vec3(u_View[0][1], u_View[1][1], u_View[2][1]);
  vec3 world = centre + (right * a_Normal.x + up * a_Normal.y) * a_Normal.z * 0.5 * _Spread;
  v_Uv = a_Uv;
  gl_Position = u_ViewProjection * vec4(world, 1.0);
}
@fragment
in vec2 v_Uv;
out vec4 o_Color;
void main() { o_Color = vec4(1.0); }
)";

class CoveredRectWindow : public test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(320, 180);
  }
  // A camera at the origin looking along +z into a texture of the window's size.
  Camera* TextureCamera() {
    auto* go = GameObject::Create("Camera");
    auto* cam = go->AddComponent<Camera>();
    cam->ClearFlags = ClearMode::SolidColor;
    cam->BackgroundColor = {0, 0, 0, 0};
    cam->TargetTexture = std::make_shared<RenderTexture>(320, 180, 24);
    cam->SetEnabled(false);
    return cam;
  }

 public:
  // `count` still particles of diameter `size` within `half` of `centre`.
  GameObject* Puddle(Vec3 centre, Vec3 half, float size, int count) {
    auto* go = GameObject::Create("Particles");
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->RateOverTime = 0;
    ps->StartSpeed = 0;
    ps->StartSizeMin = ps->StartSizeMax = size;
    ps->StartLifetime = 100;
    ps->GravityModifier = 0;
    ps->Collision = false;
    ps->SetMaterial(std::make_shared<Material>(shaderfile::Parse(kSpreadDisc, "spread disc")));
    ps->Stop();
    ps->Emit(count);
    Random r(7);
    for (Vec3& p : ps->Positions())
      p = centre + Vec3(r.Range(-half.x, half.x), r.Range(-half.y, half.y), r.Range(-half.z, half.z));
    return go;
  }
};

TEST_F(CoveredRectWindow, EveryPixelDrawnLiesInsideAndTheRectangleHugsTheDrawing) {
  if (IsSkipped()) return;
  struct Case {
    const char* name;
    std::function<GameObject*(CoveredRectWindow&)> build;
    bool drawsSomething;
    bool whole;  // the rectangle is the whole target
    bool hugs;   // not much larger than what is drawn
  };
  const Case cases[] = {
      {"a puddle of discs to the right", [](CoveredRectWindow& t) { return t.Puddle({1.5f, -0.5f, 6}, {0.4f, 0.05f, 0.4f}, 0.1f, 200); },
       true, false, true},
      {"large discs whose centres lie just outside the view",
       [](CoveredRectWindow& t) { return t.Puddle({-6.3f, 0, 8}, {0.05f, 0.3f, 0.05f}, 0.6f, 20); }, true, false, false},
      {"a cube up and to the left",
       [](CoveredRectWindow&) {
         auto* go = GameObject::Create("Cube");
         go->GetTransform().SetPosition({-1.5f, 0.8f, 7});
         go->GetTransform().SetRotation(math::FromEuler(30, 40, 0));
         auto* mr = go->AddComponent<MeshRenderer>();
         mr->SetMesh(RenderAssets::GetMesh("Cube"));
         mr->SetSharedMaterial(Material::Create("Unlit/Color"));
         return go;
       },
       true, false, true},
      {"discs behind the camera", [](CoveredRectWindow& t) { return t.Puddle({0, 0, -4}, {0.5f, 0.5f, 0.5f}, 0.1f, 50); },
       false, false, false},
      {"discs around the camera", [](CoveredRectWindow& t) { return t.Puddle({0, 0, 0}, {2, 2, 2}, 0.1f, 300); }, true,
       true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Camera* cam = TextureCamera();
    GameObject* shown = c.build(*this);
    Frames(1);
    const PixelRect rect = RenderSystem::CoveredRect(*cam);
    cam->Render();
    const Image img = Graphics::Renderer().ReadTexture(*cam->TargetTexture);
    PixelRect drawn;  // the drawn pixels' bounds, rows from the bottom
    int outside = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) {
        if (img.At(x, y).r < 128) continue;
        const int row = img.Height() - 1 - y;
        drawn = drawn.United({x, row, x + 1, row + 1});
        outside += x < rect.x0 || x >= rect.x1 || row < rect.y0 || row >= rect.y1;
      }
    EXPECT_EQ(outside, 0) << "rect " << rect.x0 << "," << rect.y0 << " - " << rect.x1 << "," << rect.y1;
    EXPECT_EQ(!drawn.Empty(), c.drawsSomething);
    if (!c.drawsSomething) {
      EXPECT_TRUE(rect.Empty());
    }
    if (c.whole) {
      EXPECT_EQ(rect, PixelRect::Whole({320, 180}));
    }
    if (c.hugs) {
      // Bounds hold more than their discs, not much more.
      EXPECT_LE(rect.Width(), drawn.Width() * 3 / 2 + 8);
      EXPECT_LE(rect.Height(), drawn.Height() * 3 / 2 + 8);
    }
    DestroyImmediate(shown);
    DestroyImmediate(&cam->GetGameObject());
  }
}

}  // namespace
}  // namespace engine
