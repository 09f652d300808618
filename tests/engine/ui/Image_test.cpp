/*
 * Checks the meshes that the UI image component generates and the errors that sprite loading
 * raises. The fixture makes the temporary folder the assets root while a test runs, and Atlas()
 * writes a small texture and its sprite list there. The mesh tests build an image, set its options
 * and read Mesh(), which they judge by its distinct x columns, its summed triangle area or its
 * vertex bounds, so the order of vertices does not matter.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Image.h"
#include "engine/serial/Assets.h"
#include "engine/serial/SceneFile.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

class ImageTest : public engine::test::EngineFixture {
 protected:
  // Sprite files are assets: these tests' own assets folder is the temporary one.
  void SetUp() override {
    EngineFixture::SetUp();
    // The assets root is static state shared with other tests, so the old value is kept before it
    // is replaced and TearDown puts it back.
    assetsRoot_ = Assets::Root();
    Assets::SetRoot(TempDir().string());
  }
  void TearDown() override {
    Assets::SetRoot(assetsRoot_);
    EngineFixture::TearDown();
  }
  std::string assetsRoot_;
  // A 64 x 32 picture and an atlas with a 32 x 32 frame (8 px borders) and a 16 x 16 dot.
  // Relative to the test's own assets folder.
  std::string Atlas() {
    // The full name is needed: inside engine::ui a plain Image is the UI component, not the pixel
    // picture.
    engine::Image png(64, 32, {255, 255, 255, 255});
    png.SavePng((TempDir() / "atlas.png").string());
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a caller can load it.
    std::ofstream(TempDir() / "atlas.json") << R"({"texture": "atlas.png", "sprites": {
      "frame": {"rect": [0, 0, 32, 32], "border": [8, 8, 8, 8]},
      "dot": {"rect": [32, 0, 16, 16]}}})";
    return "atlas.json";
  }
  Image& Make(Vec2 size) {
    RectTransform& rt = RectTransform::Create("Img");
    rt.SetSizeDelta(size);
    return *rt.GetGameObject().AddComponent<Image>();
  }
  // Collects the distinct x positions in ascending order. Duplicates are found by exact float
  // equality, so columns that differ by a rounding error would count as two.
  static std::vector<float> Xs(const VertexHelper& vh) {
    std::vector<float> xs;
    for (auto& v : vh.Vertices())
      if (std::find(xs.begin(), xs.end(), v.position.x) == xs.end()) xs.push_back(v.position.x);
    std::sort(xs.begin(), xs.end());
    return xs;
  }
  // Sums half the absolute cross product of each index triple. Winding does not matter, and
  // overlapping triangles count twice, so a doubled quad shows up as too much area.
  static float Area(const VertexHelper& vh) {
    float area = 0;
    auto& idx = vh.Indices();
    for (size_t i = 0; i < idx.size(); i += 3) {
      Vec2 a(vh.Vertex(idx[i]).position), b(vh.Vertex(idx[i + 1]).position), c(vh.Vertex(idx[i + 2]).position);
      area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
  }
};

// The frame's borders are 8 px, so a 100 px image has columns at -50, -50 + 8 = -42, 42 and 50. A
// multiplier of 2 halves the border to 4, which moves the inner column of the 300 px image to
// -146. At width 10 the two inner columns meet at 0 and leave three distinct values.
TEST_F(ImageTest, SlicedCornersKeepTheirSizeAndOversizedBordersShrink) {
  const std::string atlas = Atlas();
  struct Case {
    Vec2 size;
    float multiplier;
    std::vector<float> xs;
  };
  const Case cases[] = {
      {{100, 40}, 1, {-50, -42, 42, 50}},
      {{300, 40}, 1, {-150, -142, 142, 150}},
      {{300, 40}, 2, {-150, -146, 146, 150}},  // a higher multiplier draws thinner borders
      {{10, 40}, 1, {-5, 0, 5}},               // 16 px of borders in 10: each shrinks to 5
  };
  for (const auto& c : cases) {
    Image& img = Make(c.size);
    img.SetSprite(atlas + "#frame");
    img.SetType(ImageType::Sliced);
    img.SetPixelsPerUnitMultiplier(c.multiplier);
    EXPECT_EQ(Xs(img.Mesh()), c.xs) << c.size.x << " x" << c.multiplier;
    EXPECT_NEAR(Area(img.Mesh()), c.size.x * c.size.y, 1e-2f);
    // The corner quads sample the sprite's 8-pixel corners exactly.
    float minU = 1;
    // Vertices on the frame's left edge have u = 0 and are skipped, so the minimum is the first
    // inner column. It stays the same in all cases, because shrinking a border changes its drawn
    // width, not the texels it samples.
    for (auto& v : img.Mesh().Vertices())
      if (v.uv0.x > 0) minU = std::min(minU, v.uv0.x);
    EXPECT_FLOAT_EQ(minU, 8.0f / 64.0f);
  }
}

// Expected areas are the clamped amount times 20000: 4 clamps to 1, while -1 and NAN give 0.
// Radial sweeps also follow the area, not the true angle: an eighth is half of a 100 x 50
// quadrant, 2500, where a real 45 degree cut would give 1250 or 3750.
TEST_F(ImageTest, FillsCoverTheirAmountAndClamp) {
  struct Case {
    FillMethod method;
    int origin;
    float amount;
    float area;  // of a 200 x 100 image
  };
  const Case cases[] = {
      {FillMethod::Horizontal, 0, 0.3f, 6000},  {FillMethod::Horizontal, 1, 0.3f, 6000},
      {FillMethod::Vertical, 0, 0.75f, 15000},  {FillMethod::Radial360, 0, 0.25f, 5000},
      {FillMethod::Radial360, 3, 0.125f, 2500}, {FillMethod::Radial360, 2, 0.625f, 12500},
      {FillMethod::Radial360, 0, 1.0f, 20000},  {FillMethod::Horizontal, 0, 4.0f, 20000},
      {FillMethod::Radial360, 0, -1.0f, 0},     {FillMethod::Radial360, 0, NAN, 0},
  };
  for (const auto& c : cases) {
    Image& img = Make({200, 100});
    img.SetType(ImageType::Filled);
    img.SetFillMethod(c.method);
    img.SetFillOrigin(c.origin);
    img.SetFillAmount(c.amount);
    EXPECT_NEAR(Area(img.Mesh()), c.area, 1e-1f) << int(c.method) << " " << c.origin << " " << c.amount;
    for (auto& v : img.Mesh().Vertices()) EXPECT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.uv0.y));
  }
  // A quarter from the bottom, clockwise, is the lower-left quarter.
  Image& img = Make({200, 100});
  // Method, origin and direction are left alone here, so this part also pins their defaults.
  img.SetType(ImageType::Filled);
  img.SetFillAmount(0.25f);
  for (auto& v : img.Mesh().Vertices()) {
    EXPECT_LE(v.position.x, 1e-3f);
    EXPECT_LE(v.position.y, 1e-3f);
  }
  // Reversing the sweep from the same origin must move the quarter to the right half.
  img.SetFillClockwise(false);
  for (auto& v : img.Mesh().Vertices()) EXPECT_GE(v.position.x, -1e-3f);
}

TEST_F(ImageTest, NegativeSizeDrawsNothing) {
  Image& img = Make({-20, 40});
  EXPECT_TRUE(img.Mesh().Vertices().empty());
}

TEST_F(ImageTest, MissingSpritesAndEntriesAreLoadErrorsNamingThem) {
  const std::string atlas = Atlas();
  // Runs f and requires an Error whose message contains all the given parts. Any other exception
  // type passes through and fails the test.
  auto expectError = [](const std::function<void()>& f, std::vector<std::string> parts) {
    try {
      f();
      ADD_FAILURE() << "no error";
    } catch (const Error& e) {
      for (auto& p : parts) EXPECT_NE(std::string(e.what()).find(p), std::string::npos) << e.what();
    }
  };
  expectError([&] { LoadSprite(atlas + "#nope"); }, {"atlas.json", "nope"});
  expectError([&] { LoadSprite("missing.png"); }, {"missing.png"});
  const std::string scene = R"({"objects": [{"name": "Pic", "components": [
      {"type": "Image", "fields": {"Sprite": ")" + atlas + R"(#gone"}}]}]})";
  // The image is nested in a scene here, so the message must lead from the scene file through the
  // object to the missing sprite entry.
  expectError([&] { SceneFile::Build(SceneFile::Parse(scene, "ui.json"), "ui.json", SceneManager::ActiveScene()); },
              {"ui.json", "Pic", "gone"});
  auto s = LoadSprite(atlas + "#dot");
  // The dot's top row is 0 in a texture 32 px high, so its y from the bottom is 32 - 0 - 16 = 16.
  EXPECT_EQ(s->rect, Vec4(32, 16, 16, 16));  // rows from the top become y from the bottom
}

}  // namespace
}  // namespace engine::ui
