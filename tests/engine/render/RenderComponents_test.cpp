// The component layer on the null renderer: scene files carry cameras, lights
// and mesh renderers, and the render system draws what is active.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/MeshPrimitives.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "tests/support/EngineFixture.h"

namespace engine {
namespace {

// Builds small scenes from JSON or in code, runs frames on the headless renderer and checks what
// reached it through its stats, the built draw list and captured pixels. This document is the
// shared scene: tests load it and pick objects by their position in it, so roots[3] is the box and
// reordering the objects breaks them. It mixes objects that should draw with one on a layer the
// camera masks out and one that is inactive. The fixture writes the ground material that the
// document names, so it has to run before a load.
const char* kScene = R"({ "objects": [
  { "id": 1, "name": "Main Camera", "position": [0, 3, -6], "rotation": [20, 0, 0],
    "components": [ { "type": "Camera", "fields": { "FieldOfView": 50, "ClearFlags": 2,
        "BackgroundColor": [0, 0, 1, 1], "CullingMask": 4294967263, "MainCamera": true } } ] },
  { "id": 2, "name": "Sun", "rotation": [50, -30, 0],
    "components": [ { "type": "Light", "fields": { "Intensity": 1.2, "Shadows": 2 } } ] },
  { "id": 3, "name": "Ground", "scale": [2, 1, 2],
    "components": [ { "type": "MeshRenderer", "fields": { "Mesh": "Plane", "Material": "materials/ground.json",
        "CastShadows": false } } ] },
  { "id": 4, "name": "Box", "position": [0, 0.5, 0],
    "components": [ { "type": "MeshRenderer", "fields": { "Mesh": "Cube" } } ] },
  { "id": 5, "name": "Hidden", "layer": 5,
    "components": [ { "type": "MeshRenderer", "fields": { "Mesh": "Cube" } } ] },
  { "id": 6, "name": "Off", "active": false,
    "components": [ { "type": "MeshRenderer", "fields": { "Mesh": "Sphere" } } ] }
] })";

class RenderComponentsTest : public test::EngineFixture {
 protected:
  // The order matters: the base fixture comes first, then the caches are emptied and the asset
  // root is pointed at this test's folder, so that keys such as materials/ground.json resolve to
  // the file written here.
  void SetUp() override {
    EngineFixture::SetUp();
    Graphics::Reset();
    RenderAssets::Clear();
    Assets::SetRoot(TempDir().string());
    std::filesystem::create_directories(TempDir() / "materials");
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before anything loads it. Other tests write their asset files the same way.
    std::ofstream(TempDir() / "materials/ground.json")
        << R"({"shader": "Standard", "properties": {"_Color": [0.5, 0.6, 0.5, 1]}})";
    RenderSystem::Install();
  }
  // Engine state is dropped before the base fixture is torn down, the reverse of SetUp.
  void TearDown() override {
    RenderAssets::Clear();
    Graphics::Reset();
    EngineFixture::TearDown();
  }
  // Returns the root objects in document order. The name render.json stands in for a file path and
  // is what load errors are expected to quote.
  std::vector<GameObject*> Load(const char* doc) {
    return SceneFile::Build(nlohmann::json::parse(doc), "render.json", SceneManager::ActiveScene());
  }
};

TEST_F(RenderComponentsTest, SceneFileCarriesCamerasLightsAndRenderers) {
  auto roots = Load(kScene);
  auto* cam = roots[0]->GetComponent<Camera>();
  ASSERT_NE(cam, nullptr);
  EXPECT_FLOAT_EQ(cam->FieldOfView, 50);
  EXPECT_EQ(cam->ClearFlags, ClearMode::SolidColor);
  // 4294967263 in the document is 4294967295 - 32, every bit set except bit 5, which is the layer
  // of the Hidden object.
  EXPECT_EQ(cam->CullingMask, ~(1u << 5));
  EXPECT_EQ(Camera::Main(), cam);
  auto* sun = roots[1]->GetComponent<Light>();
  EXPECT_EQ(Light::Sun(), sun);
  EXPECT_EQ(sun->Shadows, LightShadows::Soft);
  auto* ground = roots[2]->GetComponent<MeshRenderer>();
  EXPECT_EQ(ground->GetMesh(), primitives::Builtin("Plane"));
  // This colour is not in the scene document; it comes from the material file that SetUp wrote.
  EXPECT_EQ(ground->SharedMaterial()->GetMainColor(), Color(0.5f, 0.6f, 0.5f, 1));
  EXPECT_FALSE(ground->CastShadows);

  // The list is not filtered by camera: ground, box and the Hidden cube make three, although the
  // camera's mask leaves layer 5 out. That mask takes effect later, when draws are counted for a
  // camera.
  RenderScene s = RenderSystem::BuildScene();
  EXPECT_EQ(s.items.size(), 3u);  // the inactive sphere is left out; without a material the white one draws
  ASSERT_TRUE(s.sun.has_value());
  EXPECT_NEAR(glm::distance(s.sun->direction, sun->GetTransform().Forward()), 0, 1e-6f);
  EXPECT_FLOAT_EQ(s.sun->intensity, 1.2f);
}

// Beside the sun (the brightest), at most two directional lights fill, the brighter
// first and, between equals, the one enabled first; a spot light never does.
TEST_F(RenderComponentsTest, FillLightsAreTheTwoBrightestAfterTheSunEarlierFirstAmongEquals) {
  struct Case {
    std::vector<float> intensities;  // directional lights in the order they are enabled
    std::vector<int> fills;          // the indices drawn as fills, in order
  };
  // In the fourth row 3.0 at index 2 is the sun, and the two 0.7 lights at 1 and 3 fill in the
  // order they were enabled, leaving 0.5 and 0.2 out. In the last row all are equal, so index 0
  // becomes the sun and 1 and 2 fill.
  const Case cases[] = {
      {{3.0f}, {}},
      {{3.0f, 1.0f}, {1}},
      {{1.0f, 3.0f, 2.0f}, {2, 0}},
      {{0.5f, 0.7f, 3.0f, 0.7f, 0.2f}, {1, 3}},
      {{2.0f, 2.0f, 2.0f}, {1, 2}},
  };
  for (const Case& c : cases) {
    std::vector<Light*> lights;
    for (float intensity : c.intensities) {
      auto* go = GameObject::Create("Light");
      auto* l = go->AddComponent<Light>();
      l->Intensity = intensity;
      lights.push_back(l);
    }
    auto* spot = GameObject::Create("Spot")->AddComponent<Light>();
    spot->Type = LightType::Spot;
    // Bright enough to matter if its type were ignored: it would be a fill in the first row, which
    // expects none, and would outshine the sun in the last.
    spot->Intensity = 2.5f;
    RenderScene s = RenderSystem::BuildScene();
    // Stops here on a wrong count, since the loop below indexes the fills by the expected size.
    ASSERT_EQ(s.fills.size(), c.fills.size()) << c.intensities.size() << " lights";
    for (size_t k = 0; k < c.fills.size(); ++k)
      EXPECT_FLOAT_EQ(s.fills[k].intensity, lights[c.fills[k]]->Intensity) << "fill " << k;
    // The same choice is checked by pointer here, because intensities alone cannot tell two equal
    // lights apart.
    Light::FillList f = Light::Fills();
    ASSERT_EQ(f.count, static_cast<int>(c.fills.size()));
    for (int k = 0; k < f.count; ++k) EXPECT_EQ(f.lights[k], lights[c.fills[k]]) << "fill " << k;
    // The rows share one scene, so lights left over from this row would compete in the next.
    for (Light* l : lights) DestroyImmediate(&l->GetGameObject());
    DestroyImmediate(&spot->GetGameObject());
  }
}

TEST_F(RenderComponentsTest, FramesDrawWhatIsActiveEnabledAndOnTheCameraMask) {
  auto roots = Load(kScene);
  roots[3]->GetComponent<MeshRenderer>()->SetSharedMaterial(RenderAssets::GetMaterial("Default"));
  roots[4]->GetComponent<MeshRenderer>()->SetSharedMaterial(RenderAssets::GetMaterial("Default"));
  Frames(1);
  const auto& stats = Graphics::Renderer().Stats();
  EXPECT_EQ(stats.cameras, 1);
  EXPECT_EQ(stats.drawCalls, 2);  // ground and box; layer 5 is off the mask
  // Disables just the component; the object stays active, and its draw still has to disappear.
  roots[3]->GetComponent<MeshRenderer>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Graphics::Renderer().Stats().drawCalls, 1);
  // The solid clear colour reaches the headless screen.
  Image shot = Graphics::CaptureScreen();
  EXPECT_EQ(shot.At(5, 5), (Image::Pixel{0, 0, 255, 255}));
}

TEST_F(RenderComponentsTest, DisabledCamerasDrawOnlyWhenAsked) {
  auto* go = GameObject::Create("Probe");
  auto* cam = go->AddComponent<Camera>();
  cam->TargetTexture = std::make_shared<RenderTexture>(64, 64);
  cam->ClearFlags = ClearMode::SolidColor;
  cam->BackgroundColor = {1, 0, 0, 1};
  cam->SetEnabled(false);
  int pre = 0, post = 0;
  // One key serves both events. It is built from the fixture and the address of a local, which
  // keeps it distinct from keys made elsewhere.
  const auto key = HandlerKey::Tagged(this, &pre);
  Camera::OnPreRender().Add(key, [&](Camera&) { ++pre; });
  Camera::OnPostRender().Add(key, [&](Camera&) { ++post; });
  Frames(1);
  EXPECT_EQ(Graphics::Renderer().Stats().cameras, 0);
  cam->Render();
  EXPECT_EQ(Graphics::Renderer().Stats().cameras, 1);
  // The handlers were already registered during the frame above, so a count of one also shows that
  // the frame did not fire them for the disabled camera.
  EXPECT_EQ(pre, 1);
  EXPECT_EQ(post, 1);
  EXPECT_EQ(Graphics::Renderer().ReadTexture(*cam->TargetTexture).At(3, 3).r, 255);
  // With a target texture the pixel size comes from the texture, not from the screen.
  EXPECT_EQ(cam->PixelSize(), glm::ivec2(64, 64));
  // The handlers capture locals by reference, so they must be gone before this function returns or
  // a later render would write through dangling references.
  Camera::OnPreRender().Remove(key);
  Camera::OnPostRender().Remove(key);
}

TEST_F(RenderComponentsTest, QueuedLinesDrawWithTheNextRenderOnly) {
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  LineBatch box;
  // Twelve segments, queued twice below, give the 24 expected both as pending and as drawn.
  for (int i = 0; i < 12; ++i) box.Add({0, 0, 0}, {1, float(i), 0}, colors::kRed);
  cam->DrawLines(box);
  cam->DrawLines(box, nullptr, glm::translate(glm::mat4(1), glm::vec3(1, 0, 0)));
  EXPECT_EQ(cam->PendingLineSegments(), 24u);
  Frames(1);
  EXPECT_EQ(Graphics::Renderer().Stats().lineSegments, 24);
  EXPECT_EQ(cam->PendingLineSegments(), 0u);
  Frames(1);
  EXPECT_EQ(Graphics::Renderer().Stats().lineSegments, 0);
}

TEST_F(RenderComponentsTest, MaterialInstancesAreTheRenderersOwn) {
  auto* a = GameObject::Create("A")->AddComponent<MeshRenderer>();
  auto* b = GameObject::Create("B")->AddComponent<MeshRenderer>();
  auto shared = RenderAssets::GetMaterial("materials/ground.json");
  a->SetSharedMaterial(shared);
  b->SetSharedMaterial(shared);
  // The first GetMaterial call replaces the shared material on this renderer with a copy of its
  // own, so the write does not reach b. From then on SharedMaterial returns that copy too.
  a->GetMaterial()->SetVector("_GridOffset", {0.5f, 0, 0, 0});
  EXPECT_NE(a->SharedMaterial(), shared);
  EXPECT_EQ(a->GetMaterial(), a->GetMaterial());  // made once
  EXPECT_EQ(b->SharedMaterial(), shared);
  EXPECT_FALSE(shared->HasProperty("_GridOffset"));
  EXPECT_EQ(b->SharedMaterial()->GetMainColor(), a->GetMaterial()->GetMainColor());
}

TEST_F(RenderComponentsTest, CopiesOfObjectsKeepCodeMadeMeshesAndMaterials) {
  auto* go = GameObject::Create("Made");
  auto* r = go->AddComponent<MeshRenderer>();
  // This mesh is made in code and has no file to be loaded from again, so the copied object has to
  // end up with the very same mesh.
  r->SetMesh(primitives::Capsule(0.2f, 1));
  r->GetMaterial()->SetMainColor(colors::kGreen);
  r->ReceiveShadows = false;
  GameObject* copy = Templates::Instantiate(*go);
  auto* rc = copy->GetComponent<MeshRenderer>();
  EXPECT_EQ(rc->GetMesh(), r->GetMesh());
  // The instance made by GetMaterial above is shared with the copy rather than cloned, so the two
  // renderers point at one material.
  EXPECT_EQ(rc->SharedMaterial(), r->SharedMaterial());
  EXPECT_FALSE(rc->ReceiveShadows);
}

TEST_F(RenderComponentsTest, MissingAssetsFailTheLoadNamingFileAndKey) {
  // Each row pairs a scene document with a piece of the message its load must raise. The second
  // row uses a valid mesh so that the failure comes from the material.
  const char* cases[][2] = {
      {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"Mesh": "meshes/none.obj"}}]}]})",
       "no mesh 'meshes/none.obj'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"Mesh": "Cube", "Material": "materials/none.json"}}]}]})",
       "no material file 'materials/none.json'"},
      {R"({"objects": [{"name": "A", "components": [{"type": "MeshRenderer", "fields": {"Mesh": "runtime:999999"}}]}]})",
       "'runtime:999999' no longer exists"},
  };
  for (auto& c : cases) {
    try {
      Load(c[0]);
      // Reached when Load does not throw. It records the failure without leaving the loop, so the
      // remaining rows still run.
      ADD_FAILURE() << "no error for " << c[0];
    } catch (const Error& e) {
      std::string msg = e.what();
      EXPECT_NE(msg.find("render.json"), std::string::npos) << msg;
      EXPECT_NE(msg.find(c[1]), std::string::npos) << msg;
    }
  }
}

TEST_F(RenderComponentsTest, MeshFilesLoadFromTheAssetsFolder) {
  std::filesystem::create_directories(TempDir() / "meshes");
  // One triangle; face indices in this format count from 1, so the face yields three indices.
  std::ofstream(TempDir() / "meshes/tri.obj") << "v 0 0 0\nv 0 1 0\nv 1 0 0\nf 1 2 3\n";
  auto m = RenderAssets::GetMesh("meshes/tri.obj");
  EXPECT_EQ(m->Indices().size(), 3u);
  EXPECT_EQ(RenderAssets::GetMesh("meshes/tri.obj"), m);  // loaded once
  EXPECT_EQ(RenderAssets::KeyOf(m), "meshes/tri.obj");
}

TEST_F(RenderComponentsTest, MaterialFilesNameShaderFiles) {
  std::filesystem::create_directories(TempDir() / "shaders");
  std::ofstream(TempDir() / "shaders/belt.shader")
      << "#pragma property _GridOffset 0 0 0 0\n@vertex\nvoid main() {}\n@fragment\nvoid main() {}\n";
  // The shader is named relative to the assets root, not to the folder of this material file. Its
  // value for _GridOffset replaces the zeros declared in the shader.
  std::ofstream(TempDir() / "materials/belt.json")
      << R"({"shader": "shaders/belt.shader", "properties": {"_GridOffset": [0.5, 0, 0, 0]}})";
  auto m = RenderAssets::GetMaterial("materials/belt.json");
  EXPECT_EQ(m->GetShader()->Name(), "shaders/belt.shader");
  EXPECT_EQ(m->GetVector("_GridOffset"), glm::vec4(0.5f, 0, 0, 0));
  EXPECT_EQ(RenderAssets::GetShader("shaders/belt.shader"), m->GetShader());  // registered once
  // The material file itself exists and parses; the missing shader it names is what has to make
  // the load throw.
  std::ofstream(TempDir() / "materials/bad.json") << R"({"shader": "shaders/none.shader"})";
  EXPECT_THROW(RenderAssets::GetMaterial("materials/bad.json"), Error);
}

TEST_F(RenderComponentsTest, RenderHeightSetsTheHeadlessScreenAndCameraPixels) {
  auto* cam = GameObject::Create("Cam")->AddComponent<Camera>();
  EXPECT_EQ(cam->PixelSize(), glm::ivec2(1280, 720));
  // Only the height is given and the width follows the native aspect: 1280 * 360 / 720 = 640.
  Graphics::SetRenderHeight(360);
  EXPECT_EQ(Graphics::ScreenSize(), glm::ivec2(640, 360));
  cam->Rect = {0, 0, 0.5f, 1};
  EXPECT_EQ(cam->PixelSize(), glm::ivec2(320, 360));
  // A point straight ahead lands in the middle of the camera's own rectangle, which is 320 pixels
  // wide from the left edge, hence x = 160.
  EXPECT_NEAR(cam->WorldToScreenPoint(cam->GetTransform().Position() + Vec3(0, 0, 4)).x, 160, 1e-3f);
  // An explicit resolution need not keep the aspect, and it leaves the native size as it was.
  Graphics::SetResolution(1000, 500, true);
  EXPECT_EQ(Graphics::ScreenSize(), glm::ivec2(1000, 500));
  EXPECT_TRUE(Graphics::FullScreen());
  EXPECT_EQ(Graphics::NativeSize(), glm::ivec2(1280, 720));
  Frames(1);
  EXPECT_EQ(Graphics::CaptureScreen().Width(), 1000);  // the headless screen follows
  EXPECT_EQ(Graphics::GraphicsApi(), Graphics::Api::Null);
}

TEST_F(RenderComponentsTest, ProbesRenderOnRequestAndServeTheRenderersInTheirBox) {
  auto* ballObject = GameObject::Create("Ball");
  ballObject->AddComponent<MeshRenderer>()->SetMesh(primitives::Builtin("Sphere"));
  auto* probe = ballObject->AddComponent<ReflectionProbe>();
  // A box 4 units wide around the ball at the origin ends well short of the cube placed at x = 10.
  probe->Size = Vec3(4);
  auto* far = GameObject::Create("Far");
  far->GetTransform().SetPosition({10, 0, 0});
  far->AddComponent<MeshRenderer>()->SetMesh(primitives::Builtin("Cube"));
  // Builds a fresh list on every call, so each check sees the current state of the probe. The
  // ball's entry comes before the far cube's.
  auto reflections = [] {
    std::vector<const Texture*> out;
    for (const DrawItem& item : RenderSystem::BuildScene().items) out.push_back(item.reflection);
    return out;
  };
  Frames(2);
  EXPECT_EQ(Graphics::Renderer().CubemapRenders(), 0u) << "nothing asked";
  EXPECT_EQ(reflections(), (std::vector<const Texture*>{nullptr, nullptr})) << "no picture to sample yet";
  probe->RenderProbe();
  probe->RenderProbe();  // twice before a frame: one render
  Frames(3);
  EXPECT_EQ(Graphics::Renderer().CubemapRenders(), 1u);
  EXPECT_FALSE(probe->Pending());
  EXPECT_EQ(reflections(), (std::vector<const Texture*>{probe->RenderedCubemap(), nullptr}))
      << "the ball is in the probe's box, the far box not";
  // A disabled probe stops serving its picture even though it has already rendered one.
  probe->SetEnabled(false);
  EXPECT_EQ(reflections(), (std::vector<const Texture*>{nullptr, nullptr}));
}

// What the last draw list built held when the contributors were called.
struct SeenList {
  bool picture = false;
  size_t items = 0;
  int lists = 0;
};
// The contributor is a plain function with no captures, so what it saw is kept in this static.
// Tests reset it before a step to look at that step alone.
SeenList& Seen() {
  static SeenList seen;
  return seen;
}
void RecordList(RenderScene& scene) {
  Seen().picture = scene.picture;
  Seen().items = scene.items.size();
  ++Seen().lists;
}

TEST_F(RenderComponentsTest, HeadlessFramesBuildNoDrawListUntilAPictureIsAsked) {
  auto roots = Load(kScene);
  roots[3]->GetComponent<MeshRenderer>()->SetSharedMaterial(RenderAssets::GetMaterial("Default"));
  RenderSystem::AddContributor(&RecordList);
  Seen() = {};
  Frames(1);
  // Contributors are called even when the frame builds no items, so one must cope with an empty
  // list and can read the picture flag to tell the cases apart.
  EXPECT_EQ(Seen().lists, 1);
  EXPECT_FALSE(Seen().picture);
  EXPECT_EQ(Seen().items, 0u);
  // Counted when asked, from the scene as it stands: ground and box, layer 5 off the mask.
  EXPECT_EQ(Graphics::Renderer().Stats().drawCalls, 2);
  EXPECT_EQ(Graphics::Renderer().Stats().drawCalls, 2) << "counted once";
  roots[3]->GetComponent<MeshRenderer>()->SetEnabled(false);
  Frames(1);
  EXPECT_EQ(Graphics::Renderer().Stats().drawCalls, 1);
  // A capture draws the whole list: the box and the hidden one (culled by the camera later).
  Seen() = {};
  Image shot = RenderSystem::CaptureAtScale(1);
  EXPECT_TRUE(Seen().picture);
  // These are the ground and the Hidden cube: the box was disabled above and the sphere is
  // inactive. The camera's mask then drops the cube, which is why the draw count below is 1.
  EXPECT_EQ(Seen().items, 2u);
  EXPECT_EQ(shot.At(5, 5), (Image::Pixel{0, 0, 255, 255}));
  EXPECT_EQ(Graphics::Renderer().Stats().drawCalls, 1);
  // So does a frame whose probe renders its cube map.
  const uint64_t cubemaps = Graphics::Renderer().CubemapRenders();
  // The probe sits on the box, whose mesh renderer is disabled; the object is still active, so the
  // probe renders all the same.
  roots[3]->AddComponent<ReflectionProbe>()->RenderProbe();
  Seen() = {};
  Frames(1);
  EXPECT_TRUE(Seen().picture);
  // Compared with the count taken beforehand, so the check does not depend on earlier cube map
  // renders.
  EXPECT_EQ(Graphics::Renderer().CubemapRenders(), cubemaps + 1);
  Seen() = {};
  Frames(1);
  EXPECT_FALSE(Seen().picture) << "the probe rendered once";
}

}  // namespace
}  // namespace engine
