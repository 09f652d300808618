// Renders small scenes through a real OpenGL context (SDL's offscreen video
// driver on Mesa's software rasteriser) and checks the pixels read back.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include <glm/gtc/quaternion.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/LineBatch.h"
#include "engine/render/Material.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/ShaderFile.h"
#include "engine/render/Texture.h"
#include "tests/support/GraphicsContext.h"

namespace engine {
namespace {

std::string ArtifactPath(const std::string& name) {
  std::filesystem::path dir = std::filesystem::path(STRIDEON_BUILD_DIR) / "test-artifacts";
  std::filesystem::create_directories(dir);
  return (dir / name).string();
}

// A left-handed look rotation: +z toward `forward`, +y as close to `up` as it can be.
glm::quat Look(const glm::vec3& forward, const glm::vec3& up = {0, 1, 0}) {
  glm::vec3 f = glm::normalize(forward);
  glm::vec3 r = glm::normalize(glm::cross(up, f));
  glm::vec3 u = glm::cross(f, r);
  return glm::quat_cast(glm::mat3(r, u, f));
}

glm::mat4 Trs(const glm::vec3& p, const glm::quat& q = {1, 0, 0, 0}, const glm::vec3& s = glm::vec3(1)) {
  return glm::translate(glm::mat4(1), p) * glm::mat4_cast(q) * glm::scale(glm::mat4(1), s);
}

class GlRendererTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    WindowSettings ws;
    ws.width = 640;
    ws.height = 360;
    ws.hidden = true;
    ws.vsync = false;
    window_ = Window::Create(ws, &error_).release();
    if (window_) renderer_ = new GlRenderer(*window_);
  }
  static void TearDownTestSuite() {
    delete renderer_;
    delete window_;
    renderer_ = nullptr;
    window_ = nullptr;
  }

  void SetUp() override {
    if (!renderer_) STRIDEON_NO_GRAPHICS_CONTEXT() << "no OpenGL 3.3 context can be created here: " << error_;
    renderer_->settings = RenderSettings{};
    renderer_->resolution = RenderResolution{};

    ground = Material::Create("Standard");
    ground->SetMainColor({0.8f, 0.8f, 0.8f, 1});
    boxMat = Material::Create("Standard");
    boxMat->SetMainColor({0.9f, 0.6f, 0.3f, 1});

    scene.items = {{plane.get(), ground.get(), Trs({0, 0, 0}), 0},
                   {box.get(), boxMat.get(), Trs({0, 0.5f, 0}), 0}};
    SunLight sun;
    sun.direction = glm::normalize(glm::vec3(0.6f, -1.0f, -0.3f));
    scene.sun = sun;
    scene.ambient = {0.2f, 0.2f, 0.2f, 1};

    camera.position = {-4, 3, -3.5f};
    camera.rotation = Look(glm::vec3(0, 0.5f, 0) - camera.position);
    camera.clear = ClearMode::SolidColor;
    camera.background = {0.1f, 0.1f, 0.15f, 1};
  }

  Image Draw(const std::vector<const CameraView*>& cams) {
    renderer_->Render(scene, cams);
    Image img = renderer_->ReadScreen();
    renderer_->Present();
    return img;
  }
  // Mean luma (0..255) of a 5x5 patch around the screen point of a world point.
  float LumaAt(const Image& img, const glm::vec3& world) const {
    glm::vec3 s = camera.WorldToScreenPoint(world, {img.Width(), img.Height()});
    int x = int(s.x), y = img.Height() - 1 - int(s.y);
    Color c = img.Mean(x - 2, y - 2, x + 3, y + 3);
    return 255 * (0.299f * c.r + 0.587f * c.g + 0.114f * c.b);
  }
  Color ColorAt(const Image& img, const glm::vec3& world) const {
    glm::vec3 s = camera.WorldToScreenPoint(world, {img.Width(), img.Height()});
    int x = int(s.x), y = img.Height() - 1 - int(s.y);
    return img.Mean(x - 2, y - 2, x + 3, y + 3);
  }

  static inline Window* window_ = nullptr;
  static inline GlRenderer* renderer_ = nullptr;
  static inline std::string error_;

  std::shared_ptr<Mesh> plane = primitives::Plane(10);
  std::shared_ptr<Mesh> box = primitives::Box();
  std::shared_ptr<Material> ground, boxMat;
  RenderScene scene;
  CameraView camera;
};

TEST_F(GlRendererTest, LitBoxOnPlaneHasShadedFacesAndAShadowThatTheSettingRemoves) {
  Image on = Draw({&camera});
  ASSERT_TRUE(on.SavePng(ArtifactPath("lit_box_shadows_on.png")));
  renderer_->settings.shadows = false;
  Image off = Draw({&camera});
  ASSERT_TRUE(off.SavePng(ArtifactPath("lit_box_shadows_off.png")));

  EXPECT_EQ(on.Width(), 640);
  EXPECT_EQ(on.Height(), 360);
  const glm::vec3 litFace(-0.5f, 0.5f, 0), shadedFace(0, 0.5f, -0.5f), top(0, 1, 0);
  EXPECT_GT(LumaAt(on, litFace), LumaAt(on, shadedFace) + 40);
  EXPECT_GT(LumaAt(on, top), LumaAt(on, litFace));

  // Ground behind the box as seen from the sun is dark only with shadows on.
  const glm::vec3 inShadow(0.8f, 0, -0.6f), openGround(-2, 0, 1);
  EXPECT_LT(LumaAt(on, inShadow), LumaAt(on, openGround) - 60);
  EXPECT_NEAR(LumaAt(off, inShadow), LumaAt(off, openGround), 12);
  EXPECT_NEAR(LumaAt(on, openGround), LumaAt(off, openGround), 3);
  EXPECT_EQ(renderer_->Stats().shadowDraws, 0);
  EXPECT_EQ(renderer_->Stats().drawCalls, 2);
}

TEST_F(GlRendererTest, RenderTextureDrawnByASecondCameraShowsOnAQuad) {
  auto rt = std::make_shared<RenderTexture>(128, 128);
  CameraView rtCam;
  // Level with the box and looking at its +z face: the upper half of the picture is background.
  rtCam.position = {0, 0.5f, 4};
  rtCam.rotation = Look({0, 0, -1});
  rtCam.clear = ClearMode::SolidColor;
  rtCam.background = {0.9f, 0.1f, 0.6f, 1};
  rtCam.target = rt.get();
  rtCam.cullingMask = ~(1u << 5);

  auto screenMat = Material::Create("Unlit/Texture");
  screenMat->SetMainTexture(rt);
  auto quad = primitives::Quad(1.5f);
  // The quad stands left of the box, facing the main camera.
  glm::vec3 quadPos(-1.5f, 1.2f, 0.8f);
  scene.items.push_back({quad.get(), screenMat.get(), Trs(quadPos, Look(quadPos - camera.position)), 5, false});

  Image img = Draw({&camera, &rtCam});  // the render-texture camera still draws first
  ASSERT_TRUE(img.SavePng(ArtifactPath("render_texture_on_quad.png")));
  Image tex = renderer_->ReadTexture(*rt);
  ASSERT_TRUE(tex.SavePng(ArtifactPath("render_texture.png")));

  // The texture's upper corner is the second camera's clear colour; its centre the box.
  Image::Pixel corner = tex.At(2, 2);
  EXPECT_NEAR(corner.r, 230, 3);
  EXPECT_NEAR(corner.g, 26, 3);
  EXPECT_NEAR(corner.b, 153, 3);
  Image::Pixel centre = tex.At(64, 64);
  EXPECT_GT(centre.r, centre.b + 40);  // the orange box
  EXPECT_GT(tex.At(64, 120).Luma(), 150);  // ground below it
  // On screen, the quad's upper left part shows that clear colour.
  glm::quat q = Look(quadPos - camera.position);
  Color c = ColorAt(img, quadPos + q * glm::vec3(-0.6f, 0.6f, 0));
  EXPECT_NEAR(c.r, 0.9f, 0.05f);
  EXPECT_NEAR(c.g, 0.1f, 0.05f);
  EXPECT_NEAR(c.b, 0.6f, 0.05f);
  EXPECT_EQ(renderer_->Stats().cameras, 2);
}

TEST_F(GlRendererTest, MirroredObjectsKeepTheirFrontFaces) {
  renderer_->settings.shadows = false;
  Image plain = Draw({&camera});
  // Mirrored in z the cube covers the same space; its faces must still show.
  scene.items[1].model = Trs({0, 0.5f, 0}, {1, 0, 0, 0}, {1, 1, -1});
  Image mirrored = Draw({&camera});
  for (glm::vec3 p : {glm::vec3(-0.5f, 0.5f, 0), glm::vec3(0, 0.5f, -0.5f), glm::vec3(0, 1, 0)})
    EXPECT_NEAR(LumaAt(mirrored, p), LumaAt(plain, p), 3);
}

// A shader from a file, lit through the shared include, coloured by a vector property.
TEST_F(GlRendererTest, ShaderFilesDrawWithTheirOwnProperties) {
  auto shader = shaderfile::Parse(R"(#pragma property _GridOffset 0 0 0 0
@vertex
layout(location = 0) in vec3 a_Position;
layout(location = 1) in vec3 a_Normal;
uniform mat4 u_Model;
uniform mat4 u_ViewProjection;
uniform mat3 u_NormalMatrix;
out vec3 v_WorldPos;
out vec3 v_Normal;
void main() {
  vec4 w = u_Model * vec4(a_Position, 1.0);
  v_WorldPos = w.xyz;
  v_Normal = u_NormalMatrix * a_Normal;
  gl_Position = u_ViewProjection * w;
}
@fragment
#include "Lighting"
in vec3 v_WorldPos;
in vec3 v_Normal;
uniform vec4 _GridOffset;
out vec4 o_Color;
void main() { o_Color = vec4(_GridOffset.rgb * SunAndAmbient(v_WorldPos, normalize(v_Normal)), 1.0); }
)", "test.shader");
  Material custom(shader);
  custom.SetVector("_GridOffset", {0, 1, 0, 0});
  scene.items[1].material = &custom;
  Image green = Draw({&camera});
  custom.SetVector("_GridOffset", {1, 0, 0, 0});
  Image red = Draw({&camera});
  const glm::vec3 top(0, 1, 0);
  EXPECT_GT(ColorAt(green, top).g, 0.8f);
  EXPECT_LT(ColorAt(green, top).r, 0.05f);
  EXPECT_GT(ColorAt(red, top).r, 0.8f);
  EXPECT_LT(ColorAt(red, top).g, 0.05f);
  // The shaded face is dark in the custom shader too: the include brings the sun.
  EXPECT_LT(ColorAt(red, {0, 0.5f, -0.5f}).r, 0.4f);
}

// A picture's top row shows at the top of a quad; a new picture of the same size replaces it.
TEST_F(GlRendererTest, TexturesShowUprightAndFollowNewPictures) {
  renderer_->settings.shadows = false;
  Image pic(2, 2, {0, 0, 255, 255});
  pic.At(0, 0) = pic.At(1, 0) = {255, 0, 0, 255};  // top row red
  auto tex = std::make_shared<Texture2D>(pic, false);
  tex->filter = FilterMode::Point;
  auto mat = Material::Create("Unlit/Texture");
  mat->SetMainTexture(tex);
  auto quad = primitives::Quad(2);
  glm::vec3 pos(-1.5f, 1.2f, 0.8f);
  glm::quat q = Look(pos - camera.position);
  scene.items.push_back({quad.get(), mat.get(), Trs(pos, q), 0, false});
  Image a = Draw({&camera});
  EXPECT_GT(ColorAt(a, pos + q * glm::vec3(0, 0.5f, 0)).r, 0.9f);
  EXPECT_GT(ColorAt(a, pos + q * glm::vec3(0, -0.5f, 0)).b, 0.9f);
  Image green(2, 2, {0, 255, 0, 255});
  tex->SetImage(green);
  Image b = Draw({&camera});
  EXPECT_GT(ColorAt(b, pos + q * glm::vec3(0, 0.5f, 0)).g, 0.9f);
}

TEST_F(GlRendererTest, CullingMaskHidesLayers) {
  scene.items[1].layer = 3;
  camera.cullingMask = ~(1u << 3);
  renderer_->settings.shadows = false;
  Image img = Draw({&camera});
  // Without the box, its lit face's spot shows ground.
  EXPECT_NEAR(LumaAt(img, {-0.5f, 0.5f, 0}), LumaAt(img, {-2, 0, 1}), 25);
  EXPECT_EQ(renderer_->Stats().drawCalls, 1);
}

TEST_F(GlRendererTest, TransparentGeometryBlendsBackToFront) {
  renderer_->settings.shadows = false;
  auto red = Material::Create("Unlit/Transparent");
  red->SetMainColor({1, 0, 0, 0.5f});
  auto blue = Material::Create("Unlit/Transparent");
  blue->SetMainColor({0, 0, 1, 0.5f});
  auto quad = primitives::Quad(3);
  glm::quat q = Look(-camera.position);
  glm::vec3 toCam = glm::normalize(camera.position);
  // Listed front first: the renderer must still draw the far one first.
  scene.items.push_back({quad.get(), red.get(), Trs(toCam * 1.6f, q), 0});
  scene.items.push_back({quad.get(), blue.get(), Trs(toCam * 1.2f, q), 0});
  Image img = Draw({&camera});
  ASSERT_TRUE(img.SavePng(ArtifactPath("transparent_quads.png")));
  Color c = ColorAt(img, toCam * 1.6f);
  // Red over (blue over scene): red carries half the weight, blue a quarter.
  EXPECT_GT(c.r, 0.5f);
  EXPECT_GT(c.r, c.b + 0.15f);
  EXPECT_GT(c.b, 0.2f);
}

TEST_F(GlRendererTest, LowerRenderResolutionIsScaledToTheWindow) {
  renderer_->resolution.size = {0, 180};
  EXPECT_EQ(renderer_->ScreenSize(), glm::ivec2(320, 180));
  Image img = Draw({&camera});
  EXPECT_EQ(img.Width(), 320);
  EXPECT_EQ(img.Height(), 180);
  ASSERT_TRUE(img.SavePng(ArtifactPath("render_height_180.png")));
  EXPECT_GT(LumaAt(img, {-0.5f, 0.5f, 0}), LumaAt(img, {0, 0.5f, -0.5f}) + 40);
  renderer_->resolution.size = {0, 2000};  // never above the window's own size
  EXPECT_EQ(renderer_->ScreenSize(), glm::ivec2(640, 360));
}

TEST_F(GlRendererTest, LinesDrawThroughGeometryWithTheirMaterial) {
  renderer_->settings.shadows = false;
  LineBatch lines;
  // A vertical line through the box, hidden behind its lit face were depth tested.
  lines.Add({0, 0.2f, 0}, {0, 0.8f, 0}, {0, 1, 0, 1});
  auto mat = Material::Create("Hidden/Internal-Colored");
  mat->SetInt("_ZTest", static_cast<int>(CompareFunction::Always));
  mat->SetInt("_ZWrite", 0);
  camera.lines.push_back({&lines, mat.get(), glm::mat4(1)});
  Image img = Draw({&camera});
  glm::vec3 s = camera.WorldToScreenPoint({0, 0.5f, 0}, {img.Width(), img.Height()});
  // A line is one pixel wide, spread over two by multisampling: look for green in a small
  // row around the point.
  bool found = false;
  int y = img.Height() - 1 - int(s.y);
  for (int x = int(s.x) - 3; x <= int(s.x) + 3; ++x) {
    const auto& p = img.At(x, y);
    found |= p.g > 150 && p.g > p.r + 80 && p.g > p.b + 80;
  }
  EXPECT_TRUE(found);
  EXPECT_EQ(renderer_->Stats().lineSegments, 1);
}

// A white square turned 30 degrees on black: with multisampling its edges hold
// pixels between the two; without, every pixel is one or the other.
TEST_F(GlRendererTest, EdgesAreSmoothedUnlessAntiAliasingIsOff) {
  renderer_->settings.shadows = false;
  auto white = Material::Create("Unlit/Color");
  scene.items = {{box.get(), white.get(), Trs({0, 0, 0}, glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1))), 0}};
  CameraView front;
  front.position = {0, 0, -5};
  front.orthographic = true;
  front.orthographicSize = 1.5f;
  front.clear = ClearMode::SolidColor;
  front.background = {0, 0, 0, 1};
  auto between = [](const Image& img) {
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) n += img.At(x, y).g > 10 && img.At(x, y).g < 245;
    return n;
  };
  Image smooth = Draw({&front});
  ASSERT_TRUE(smooth.SavePng(ArtifactPath("edges_antialiased.png")));
  renderer_->settings.antiAliasing = 0;
  Image hard = Draw({&front});
  ASSERT_TRUE(hard.SavePng(ArtifactPath("edges_aliased.png")));
  // The square's outline is about 4 x 120 pixels long; most of its pixels are partly covered.
  EXPECT_GT(between(smooth), 200);
  EXPECT_EQ(between(hard), 0);
  // Inside and outside stay as they were.
  EXPECT_EQ(smooth.At(320, 180).g, 255);
  EXPECT_EQ(smooth.At(5, 5).g, 0);
}

// The floor grid from the assets: lines on every whole metre, moved by _GridOffset, lit by the sun.
TEST_F(GlRendererTest, GridShaderDrawsMetreLinesShiftedByItsOffset) {
  renderer_->settings.shadows = false;
  auto grid = std::make_shared<Material>(RenderAssets::GetShader("shaders/Grid.shader"));
  scene.items = {{plane.get(), grid.get(), Trs({0, 0, 0}), 0}};
  camera.position = {0, 10, 0};
  camera.rotation = Look({0, -1, 0}, {0, 0, 1});
  camera.orthographic = true;
  camera.orthographicSize = 2;  // 90 pixels a metre
  const glm::vec3 onLines[] = {{1, 0, 0.5f}, {-1, 0, -0.3f}, {0.3f, 0, 1}, {0, 0, 0}};
  const glm::vec3 offLines[] = {{0.5f, 0, 0.5f}, {-1.5f, 0, 0.4f}, {0.3f, 0, 1.5f}, {1.4f, 0, -0.6f}};
  Image img = Draw({&camera});
  ASSERT_TRUE(img.SavePng(ArtifactPath("grid_shader.png")));
  const float ground = LumaAt(img, offLines[0]);
  for (const glm::vec3& p : onLines) EXPECT_LT(LumaAt(img, p), ground - 25) << p.x << ", " << p.z;
  for (const glm::vec3& p : offLines) EXPECT_NEAR(LumaAt(img, p), ground, 3) << p.x << ", " << p.z;

  // Half a metre along x: the lines across x move onto the points between them.
  grid->SetVector("_GridOffset", {0.5f, 0, 0, 0});
  Image moved = Draw({&camera});
  EXPECT_LT(LumaAt(moved, {0.5f, 0, 0.5f}), ground - 25);
  EXPECT_NEAR(LumaAt(moved, {1, 0, 0.5f}), ground, 3);
  EXPECT_LT(LumaAt(moved, {0.3f, 0, 1}), ground - 25);  // lines across z stay

  scene.sun.reset();
  EXPECT_LT(LumaAt(Draw({&camera}), offLines[0]), ground - 40);
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// A camera whose visible items take no shadows (a fluid camera that sees particles only)
// draws no shadow map; the same camera seeing the lit ground does.
TEST_F(GlRendererTest, OnlyACameraThatDrawsShadowReceiversRendersTheShadowMap) {
  scene.items[0].layer = 4;
  scene.items[0].receiveShadows = false;
  CameraView particlesOnly = camera;
  particlesOnly.cullingMask = 1u << 4;
  Draw({&particlesOnly});
  EXPECT_EQ(renderer_->Stats().shadowDraws, 0);
  EXPECT_EQ(renderer_->Stats().drawCalls, 1);
  scene.items[0].receiveShadows = true;
  Draw({&particlesOnly});
  EXPECT_GT(renderer_->Stats().shadowDraws, 0);
}

}  // namespace
}  // namespace engine
