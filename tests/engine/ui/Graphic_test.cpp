/*
 * Checks how UI graphics turn into draw data, from colour rounding and mesh building to batching,
 * masking and clipping, and how a material field is loaded and saved. The canvas tests place
 * images under one canvas, then batch it and assert on the vertices, indices and batches that
 * result. A draw list is a snapshot, so a test batches again after each change it wants to see.
 * The colour and triangle tests call their functions directly without a scene, and the material
 * tests go through scene JSON.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/Image.h"
#include "engine/render/RenderAssets.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/BaseMeshEffect.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasBatcher.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/serial/SceneFile.h"
#include "engine/scene/Scene.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

// Inputs outside 0..1 clamp to the ends and NaN gives 0. NaN needs its own handling because
// converting it to an integer is undefined in C++. A plain rounding case is 0.25 * 255 = 63.75,
// which gives 64.
TEST(Color32, ClampsAndRoundsHalvesToEven) {
  struct Case {
    float in;
    uint8_t out;
  };
  // 0.5 * 255 = 127.5 goes to 128 (even); 0.3 * 255 = 76.5 (in float) goes to 76.
  const Case cases[] = {{0.0f, 0}, {1.0f, 255}, {-2.0f, 0}, {7.0f, 255}, {NAN, 0}, {0.5f, 128},
                        {0.3f, 76}, {0.25f, 64}, {1.0f / 255.0f, 1}};
  for (const auto& c : cases) EXPECT_EQ(Color32::From(Vec4(c.in, 0, 0, 1)).r, c.out) << c.in;
}

TEST(Color32, RoundsAsTheDefaultRoundingModeAcrossTheRange) {
  // Every float step near each half-way point, and a fine sweep of the whole range.
  int wrong = 0;
  // nearbyint follows the current rounding mode, by default to nearest with halves to even.
  // Mismatches are counted rather than asserted one by one, so a broken rounding gives one failure
  // instead of a flood.
  auto check = [&](float v) {
    const auto want = static_cast<uint8_t>(std::nearbyint(v * 255.0f));
    wrong += Color32::From(Vec4(v, 0, 0, 1)).r != want;
  };
  for (int k = 0; k < 255; ++k) {
    float v = (k + 0.5f) / 255.0f;
    // Steps 8 floats below the half-way point, then the next loop checks 16 in a row, from 8 below
    // to 7 above. For k = 127 that is around 127.5 / 255 = 0.5.
    for (int i = 0; i < 8; ++i) v = std::nextafter(v, 0.0f);
    for (int i = 0; i < 16; ++i, v = std::nextafter(v, 1.0f)) check(v);
  }
  // Includes both ends, 0 and 1.
  for (int i = 0; i <= 1000000; ++i) check(i / 1000000.0f);
  EXPECT_EQ(wrong, 0);
}

// Doubles x, then (the second modifier) adds 10 to it: the order shows.
class Doubler : public BaseMeshEffect {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    for (auto& v : vh.MutableVertices()) v.position.x *= 2;
  }
};
// In the other order the left edge would come out as (-50 + 10) * 2 = -80 instead of -50 * 2 + 10
// = -90, so the result tells which modifier ran first.
class Shifter : public BaseMeshEffect {
 public:
  void ModifyMesh(VertexHelper& vh) override {
    for (auto& v : vh.MutableVertices()) v.position.x += 10;
  }
};

class GraphicTest : public engine::test::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    // The render system is installed before the canvas is created.
    RenderSystem::Install();
    RectTransform& root = RectTransform::Create("Canvas");
    canvas = root.GetGameObject().AddComponent<Canvas>();
  }
  // The position is the offset of the image's centre from the parent's centre: an image at y 40
  // with height 40 covers 20..60. Without a parent it goes straight under the canvas.
  Image& Add(const char* name, Vec2 pos, Vec2 size, Transform* parent = nullptr) {
    RectTransform& rt = RectTransform::Create(name, parent ? parent : &canvas->GetRectTransform());
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta(size);
    return *rt.GetGameObject().AddComponent<Image>();
  }
  UiDrawList Draw() {
    auto walks = WalkAllCanvases();
    // Only the first canvas is batched, which is enough as the fixture makes one. With no canvas
    // to walk the list is empty, and front() is not called on an empty vector.
    return walks.empty() ? UiDrawList{} : BatchCanvas(walks.front());
  }
  Canvas* canvas = nullptr;
};

TEST_F(GraphicTest, NothingRebuildsUnchangedAndEachChangeRebuildsOnce) {
  Image& img = Add("Img", {0, 0}, {100, 50});
  // Frames whose picture is drawn, as in a window (a headless frame batches no canvas).
  auto drawnFrames = [this](int n) {
    for (int i = 0; i < n; ++i) {
      Frames(1);
      engine::RenderSystem::CaptureAtScale(1);
    }
  };
  // Three drawn frames cost one build, the first. Later counts are taken relative to it.
  drawnFrames(3);
  const uint64_t built = img.RebuildCount();
  EXPECT_EQ(built, 1u);
  drawnFrames(3);
  EXPECT_EQ(img.RebuildCount(), built);
  img.SetColor({1, 0, 0, 1});
  img.SetColor({1, 0, 0, 1});  // same value: no extra work
  drawnFrames(2);
  EXPECT_EQ(img.RebuildCount(), built + 1);
  img.GetRectTransform().SetSizeDelta({120, 50});
  drawnFrames(1);
  EXPECT_EQ(img.RebuildCount(), built + 2);
  img.GetRectTransform().SetAnchoredPosition({30, 0});  // moving needs no new mesh
  drawnFrames(1);
  EXPECT_EQ(img.RebuildCount(), built + 2);
  // Off and on again between two frames leaves the picture as it was, yet costs one rebuild.
  img.SetEnabled(false);
  img.SetEnabled(true);
  drawnFrames(1);
  EXPECT_EQ(img.RebuildCount(), built + 3);
}

TEST_F(GraphicTest, ModifiersEditTheMeshInComponentOrder) {
  Image& img = Add("Img", {0, 0}, {100, 50});
  // The order of these two calls is the order in which the modifiers run.
  img.GetGameObject().AddComponent<Doubler>();
  auto* shift = img.GetGameObject().AddComponent<Shifter>();
  // Rect x from -50 to 50: doubled to -100..100, then shifted to -90..110.
  float minX = INFINITY;
  for (auto& v : img.Mesh().Vertices()) minX = std::min(minX, v.position.x);
  EXPECT_FLOAT_EQ(minX, -90);
  // A disabled modifier is left out the next time the mesh is read, with no frame in between: the
  // left edge is back at -50 * 2 = -100.
  shift->SetEnabled(false);
  minX = INFINITY;
  for (auto& v : img.Mesh().Vertices()) minX = std::min(minX, v.position.x);
  EXPECT_FLOAT_EQ(minX, -100);
  // The builder's triangle-list view: two triangles, 32-bit indices into four corners.
  EXPECT_EQ(img.Mesh().TriangleStream().size(), 6u);
}

TEST_F(GraphicTest, BatchesMergeSameTextureAndGroupAlphaMultiplies) {
  Image& a = Add("A", {-100, 0}, {50, 50});
  Add("B", {100, 0}, {50, 50});
  auto list = Draw();
  // Neither image has a sprite, so nothing splits them: two quads of 6 indices each make one batch
  // of 12.
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].indexCount, 12u);
  // The group sits on A only. Each quad has four vertices in draw order, so vertex 0 belongs to A
  // and vertex 4 to B, whose alpha must stay full.
  auto* group = a.GetGameObject().AddComponent<CanvasGroup>();
  group->SetAlpha(0.5f);
  list = Draw();
  EXPECT_EQ(list.vertices[0].color[3], 128);  // 255 * 0.5 = 127.5, to even
  EXPECT_EQ(list.vertices[4].color[3], 255);
  a.GetGameObject().SetActive(false);
  // With A inactive only B's quad is left.
  EXPECT_EQ(Draw().indices.size(), 6u);
}

TEST_F(GraphicTest, ImagesAndLabelsInTurnShareOneBatchEachSamplingItsOwnTexture) {
  Add("Plain", {-200, 0}, {50, 50});
  // Two visible letters make two glyph quads, so each label adds 8 vertices to the list.
  auto label = [&](const char* name, Vec2 pos) {
    RectTransform& rt = RectTransform::Create(name, &canvas->GetRectTransform());
    rt.SetAnchoredPosition(pos);
    rt.SetSizeDelta({100, 40});
    auto* t = rt.GetGameObject().AddComponent<Text>();
    t->SetText("Ab");
    return t;
  };
  Text* first = label("First", {-100, 0});
  Add("Frame", {0, 0}, {50, 50}).SetSprite(LoadSprite("ui/ui.atlas.json#frame"));
  label("Second", {100, 0});
  Add("Circle", {200, 0}, {50, 50}).SetSprite(LoadSprite("ui/ui.atlas.json#circle"));
  auto list = Draw();
  ASSERT_EQ(list.batches.size(), 1u);
  EXPECT_EQ(list.batches[0].indexCount, list.indices.size());
  // A batch carries one picture texture and one glyph texture side by side. That is why images
  // from one atlas and labels can share it while alternating in draw order.
  EXPECT_EQ(list.batches[0].texture, static_cast<const Texture*>(LoadSprite("ui/ui.atlas.json#frame")->texture.get()));
  ASSERT_NE(first->MainTexture(), nullptr);
  EXPECT_EQ(list.batches[0].glyphs, first->MainTexture());
  // Each graphic's vertices sample what it draws with, in draw order: a plain quad, two
  // glyph quads, the frame, two glyphs, the circle.
  std::string sources;
  // Writes each vertex's source as one digit, so the whole order can be compared as a string: 2
  // for the plain quad, 1 for glyphs, 0 for the atlas sprites.
  for (const UiVertex& v : list.vertices) sources += char('0' + int(v.source));
  EXPECT_EQ(sources, "2222" "11111111" "0000" "11111111" "0000");
  // A picture of another texture between two of the atlas's cannot share their batch, and
  // one of the atlas's drawn over it stays over it; one beside it (sharing no pixel) joins
  // the atlas's batch before it.
  auto* raw = RectTransform::Create("Raw", &canvas->GetRectTransform()).GetGameObject().AddComponent<RawImage>();
  raw->SetTexture(std::make_shared<Texture2D>(::engine::Image(2, 2), false));
  // Created last, so it is drawn over Raw. It spans y 15..65 and overlaps Raw, so merging it into
  // the earlier atlas batch would put it underneath.
  Image& check = Add("Check", {0, 40}, {50, 50});
  check.SetSprite(LoadSprite("ui/ui.atlas.json#check"));
  list = Draw();
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[1].texture, raw->MainTexture());
  EXPECT_EQ(list.batches[1].indexCount, 6u);
  EXPECT_EQ(list.batches[2].texture, list.batches[0].texture);
  // Batches must follow one another in the index list without gap or overlap.
  for (size_t i = 1; i < list.batches.size(); ++i)
    EXPECT_EQ(list.batches[i].firstIndex, list.batches[i - 1].firstIndex + list.batches[i - 1].indexCount);
  // Check now spans y 75..125, clear of Raw, so drawing it earlier changes no pixel and it joins
  // the first batch although it comes last in the hierarchy.
  check.GetRectTransform().SetAnchoredPosition({0, 100});
  list = Draw();
  ASSERT_EQ(list.batches.size(), 2u);
  EXPECT_EQ(list.batches[0].texture, static_cast<const Texture*>(LoadSprite("ui/ui.atlas.json#frame")->texture.get()));
  EXPECT_EQ(list.batches[1].texture, raw->MainTexture());
  EXPECT_EQ(list.batches[1].firstIndex + list.batches[1].indexCount, list.indices.size());
}

TEST_F(GraphicTest, RectMaskCutsChildrenAtItsEdgeAndStencilMasksWrapThem) {
  Image& view = Add("View", {0, 0}, {100, 100});
  view.GetGameObject().AddComponent<RectMask2D>();
  Add("Row", {0, 40}, {100, 40}, &view.GetTransform());  // y 20..60 in the canvas, cut at 50
  auto list = Draw();
  float maxY = -INFINITY;
  // The first four vertices are the view's own quad, which reaches y = 50 anyway. Skipping them
  // makes sure the measured edge is that of the cut row.
  for (size_t i = 4; i < list.vertices.size(); ++i) maxY = std::max(maxY, list.vertices[i].position.y);
  EXPECT_NEAR(maxY, 50, 1e-3f);  // canvas space: the canvas's pivot is its centre
  // A hidden mask graphic is still drawn to mark the stencil, only without writing colour. The
  // rect mask is switched off next so that the stencil alone does the masking.
  view.GetGameObject().AddComponent<Mask>()->ShowMaskGraphic = false;
  view.GetGameObject().GetComponent<RectMask2D>()->SetEnabled(false);
  list = Draw();
  // The mask brackets its children: one batch raises the stencil, the row is tested against level
  // 1, and a last batch takes the level back down. Each needs its own state, so they cannot merge.
  ASSERT_EQ(list.batches.size(), 3u);
  EXPECT_EQ(list.batches[0].stencil, UiStencil::Push);
  EXPECT_FALSE(list.batches[0].colorWrite);
  EXPECT_EQ(list.batches[1].stencil, UiStencil::Test);
  EXPECT_EQ(list.batches[1].stencilRef, 1);
  EXPECT_EQ(list.batches[2].stencil, UiStencil::Pop);
}

TEST(ClipTriangle, KeepsOnlyThePartInside) {
  UiVertex tri[3];
  tri[0].position = {0, 0, 0};
  tri[1].position = {10, 0, 0};
  tri[2].position = {0, 10, 0};
  // Only this corner has u = 1, so u equals x / 10 everywhere on the triangle and a vertex made by
  // the cut at x = 5 must get 0.5.
  tri[1].uv = {1, 0};
  std::vector<UiVertex> out;
  std::vector<uint32_t> idx;
  // The rect reaches y = 100, well past the triangle, so only the edge at x = 5 cuts. It removes a
  // right triangle with legs of 5, area 12.5.
  ClipTriangle(tri, {0, 0, 5, 100}, out, idx);
  // Area inside x <= 5: 50 - 12.5 = 37.5.
  float area = 0;
  for (size_t i = 0; i < idx.size(); i += 3) {
    Vec2 a(out[idx[i]].position), b(out[idx[i + 1]].position), c(out[idx[i + 2]].position);
    // Half the absolute cross product is the area of one triangle. Summing them makes the check
    // independent of how the remaining shape is split or wound.
    area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
  }
  EXPECT_NEAR(area, 37.5f, 1e-3f);
  for (auto& v : out) {
    EXPECT_LE(v.position.x, 5 + 1e-4f);
    EXPECT_NEAR(v.uv.x, v.position.x / 10, 1e-4f);  // coordinates follow the cut
  }
  // Emptied so the next check sees only what the second call adds. That rect holds no part of the
  // triangle, and no indices may come out.
  out.clear();
  idx.clear();
  ClipTriangle(tri, {20, 20, 5, 5}, out, idx);
  EXPECT_TRUE(idx.empty());
}

}  // namespace
}  // namespace engine::ui

namespace engine::ui {
namespace {

// Needs no canvas or renderer setup of its own, since the objects are built from JSON straight
// into the active scene.
class GraphicMaterialField : public test::EngineFixture {};

TEST_F(GraphicMaterialField, AMaterialIsReadByItsKeyKeptByCopiesAndABadKeyNamesTheField) {
  auto roots = SceneFile::Build(nlohmann::json::parse(R"({ "objects": [
    { "name": "Panel", "components": [ { "type": "Image", "fields": { "Material": "materials/UIBlur.json" } } ] },
    { "name": "Plain", "components": [ { "type": "Image" } ] } ] })"),
                                "material.json", SceneManager::ActiveScene());
  auto* panel = roots[0]->GetComponent<Image>();
  ASSERT_TRUE(panel->GetMaterial());
  // Compares the pointers, not the contents: loading by key must hand out the one shared instance,
  // and the copy below must hold that same instance.
  EXPECT_EQ(panel->GetMaterial(), RenderAssets::GetMaterial("materials/UIBlur.json")) << "the shared instance";
  GameObject* copy = Templates::Instantiate(*roots[0]);
  EXPECT_EQ(copy->GetComponent<Image>()->GetMaterial(), panel->GetMaterial());
  // A graphic of the canvas's own material writes no such field.
  const auto doc = SceneFile::Write({roots[1]});
  // The Image is the second component written, after the object's transform, hence index 1.
  EXPECT_FALSE(doc["objects"][0]["components"][1]["fields"].contains("Material"));
  try {
    SceneFile::Build(nlohmann::json::parse(R"({ "objects": [
      { "name": "Bad", "components": [ { "type": "Image", "fields": { "Material": "materials/Nothing.json" } } ] } ] })"),
                     "bad.json", SceneManager::ActiveScene());
    // Reached only if Build accepts the unknown key. The try block is used because the message
    // itself is checked: it has to name both the source passed to Build and the field at fault.
    ADD_FAILURE() << "no error";
  } catch (const Error& e) {
    const std::string msg = e.what();
    EXPECT_NE(msg.find("bad.json"), std::string::npos) << msg;
    EXPECT_NE(msg.find("field 'Material'"), std::string::npos) << msg;
  }
}

}  // namespace
}  // namespace engine::ui
