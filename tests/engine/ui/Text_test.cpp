/*
 * Checks text labels from glyph packing up to finished meshes. Most tests build one label under a
 * fresh canvas, change its settings, ask for the mesh and then compare the ink bounds or the
 * recorded layout with the label's rect. Others follow a label through layout fitting, link hit
 * tests, a canvas scale change and a scene file that names a missing font. The atlas test works on
 * a font directly, without a scene.
 */
#include <gtest/gtest.h>

#include "engine/serial/SceneFile.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

class TextLabelTest : public engine::test::EngineFixture {
 protected:
  // Builds a new canvas with one label of the given size under it and keeps the canvas for tests
  // that change it later. The font size is fixed at 20, which the size arithmetic in the tests
  // relies on.
  Text& Label(const std::string& s, Vec2 size) {
    RectTransform& root = RectTransform::Create("Canvas");
    canvas = root.GetGameObject().AddComponent<Canvas>();
    Canvas::UpdateAll();
    RectTransform& rt = RectTransform::Create("Label", &root);
    rt.SetSizeDelta(size);
    auto* t = rt.GetGameObject().AddComponent<Text>();
    t->SetFontSize(20);
    t->SetText(s);
    return *t;
  }
  // Bounds of the glyph quads in the label's local space.
  static Vec4 Ink(Text& t) {
    // Starting from opposite infinities lets the first vertex set both bounds. A mesh without
    // vertices leaves them inverted, so callers need text that draws something.
    Vec2 mn(INFINITY), mx(-INFINITY);
    for (auto& v : t.Mesh().Vertices()) {
      mn = glm::min(mn, Vec2(v.position));
      mx = glm::max(mx, Vec2(v.position));
    }
    return {mn.x, mn.y, mx.x, mx.y};
  }
  // Null until Label runs; the component belongs to its game object, not to the fixture.
  Canvas* canvas = nullptr;
};

TEST_F(TextLabelTest, NineWayAlignmentPlacesTheInkInsideTheRect) {
  Text& t = Label("Hello", {300, 100});
  const auto r = t.GetRectTransform().GetRect();
  for (int a = 0; a < 9; ++a) {
    t.SetAlignment(static_cast<TextAnchor>(a));
    const Vec4 ink = Ink(t);
    EXPECT_GE(ink.x, r.x - 1);
    EXPECT_LE(ink.z, r.x + r.width + 1);
    EXPECT_GE(ink.y, r.y - 1);
    EXPECT_LE(ink.w, r.y + r.height + 1);
    const float cx = (ink.x + ink.z) / 2, cy = (ink.y + ink.w) / 2;
    // Anchors run row by row from the top left, so value 5 gives column 2 and row 1, the middle
    // right. Local y points up, which is why row 0 expects a positive centre.
    const int col = a % 3, row = a / 3;
    if (col == 0) {
      EXPECT_LT(cx, -60);
    }
    if (col == 1) {
      EXPECT_NEAR(cx, 0, 4);
    }
    if (col == 2) {
      EXPECT_GT(cx, 60);
    }
    if (row == 0) {
      EXPECT_GT(cy, 20);
    }
    if (row == 1) {
      EXPECT_NEAR(cy, 0, 6);
    }
    if (row == 2) {
      EXPECT_LT(cy, -20);
    }
  }
}

TEST_F(TextLabelTest, WrapsAtSpacesTruncatesOrOverflowsAndFitsBest) {
  Text& t = Label("one two three four five six seven", {120, 1000});
  // LastLayout is read only after a Mesh() call for the current settings, here and after each
  // change below.
  t.Mesh();
  const int wrapped = t.LastLayout().lines;
  EXPECT_GE(wrapped, 3);
  EXPECT_LE(Ink(t).z - Ink(t).x, 121);
  t.SetWrap(false);
  t.Mesh();
  EXPECT_EQ(t.LastLayout().lines, 1);
  EXPECT_GT(Ink(t).z - Ink(t).x, 200);  // overflows sideways
  t.SetWrap(true);
  t.GetRectTransform().SetSizeDelta({120, 30});  // one line high
  t.Mesh();
  // The text still wraps into several lines; shownLines counts just those kept by the 30 high
  // rect.
  EXPECT_EQ(t.LastLayout().shownLines, 1);
  t.SetTruncate(false);
  t.Mesh();
  // The rect is still one line high, so showing every wrapped line proves that the text now runs
  // past it.
  EXPECT_EQ(t.LastLayout().shownLines, wrapped);
  // Best fit: the biggest size that shows it all.
  t.SetTruncate(true);
  t.GetRectTransform().SetSizeDelta({400, 40});
  t.SetBestFit(true, 6, 60);
  t.Mesh();
  EXPECT_EQ(t.LastLayout().shownLines, t.LastLayout().lines);
  EXPECT_LE(t.LastLayout().height, 40.01f);
  const float fitted = t.LastLayout().scale;
  // The scale multiplies the font size of 20, so the fitted size must lie between 10 and 40, well
  // inside the allowed 6 to 60 rather than stuck at either end.
  EXPECT_GT(fitted * 20, 10);
  EXPECT_LT(fitted * 20, 40);
  // A word longer than the line breaks inside itself.
  t.SetBestFit(false, 6, 60);
  t.SetText("Supercalifragilistic");
  t.GetRectTransform().SetSizeDelta({60, 1000});
  t.Mesh();
  EXPECT_GE(t.LastLayout().lines, 3);
}

TEST_F(TextLabelTest, PreferredSizeAndAFitterOverText) {
  // The 10 x 10 start is too small for the text, so the later width can only come from the fitter.
  Text& t = Label("Fit me", {10, 10});
  auto* fit = t.GetGameObject().AddComponent<ContentSizeFitter>();
  fit->HorizontalFit = FitMode::PreferredSize;
  fit->VerticalFit = FitMode::PreferredSize;
  LayoutRebuilder::RebuildPending();
  const Vec2 size = t.GetRectTransform().GetRect().Size();
  EXPECT_NEAR(size.x, t.PreferredWidth(), 1e-3f);
  EXPECT_GT(size.x, 40);
  EXPECT_LT(size.x, 90);
  // Metrics at size 1 times 20 give the height of a single line at the label's font size.
  EXPECT_NEAR(size.y, 20 * Font::Shared(Text::kDefaultFont)->LineMetrics(1).lineHeight, 0.5f);
  // Nothing marks the layout by hand here: changing the text must queue the rebuild itself.
  t.SetText("Fit me, and then some more");
  LayoutRebuilder::RebuildPending();
  EXPECT_GT(t.GetRectTransform().GetRect().width, size.x * 2);
}

TEST_F(TextLabelTest, RichFacesColoursAndLinksHitTest) {
  Text& t = Label("plain <b>bold</b> <color=red>red</color> <link=\"docs\">open docs</link>", {600, 40});
  t.SetAlignment(TextAnchor::MiddleLeft);
  const auto& mesh = t.Mesh();
  bool red = false;
  for (auto& v : mesh.Vertices()) red = red || (v.color == Color32{255, 0, 0, 255});
  EXPECT_TRUE(red);
  // Regular and bold faces draw from different glyph pages.
  EXPECT_GE(t.TextureRanges()->size(), 2u);
  ASSERT_EQ(t.Links().size(), 1u);
  EXPECT_EQ(t.Links()[0].id, "docs");
  EXPECT_EQ(t.Links()[0].text, "open docs");
  // Screen points: the canvas is an overlay at the screen's centre.
  const Vec3 centre = t.GetRectTransform().Position();
  // Takes the centre of the link's rightmost glyph cell, a point surely on the link rather than in
  // the text before it.
  float linkX = -INFINITY;
  for (auto& q : t.LastLayout().quads)
    if (q.style.link == 0) linkX = std::max(linkX, (q.cellMin.x + q.cellMax.x) / 2);
  // Half of the 600 wide label is 300, so this is its left edge on screen, from which the cell
  // positions are added. With left alignment, left + 5 falls on the first word, outside the link.
  const float left = centre.x - 300;
  EXPECT_EQ(t.LinkAt({left + linkX, centre.y}, nullptr), 0);
  EXPECT_EQ(t.LinkAt({left + 5, centre.y}, nullptr), -1);
  EXPECT_EQ(t.LinkAt({left + linkX, centre.y + 300}, nullptr), -1);
  // Off for untrusted strings: the tags show.
  t.SetRichText(false);
  EXPECT_TRUE(t.Links().empty());
  EXPECT_NE(t.PlainText().find("<b>"), std::string::npos);
}

TEST_F(TextLabelTest, MissingFontIsALoadErrorNamingTheFile) {
  auto doc = SceneFile::Parse(R"({"objects": [{"name": "L", "components": [
      {"type": "Text", "fields": {"Font": "fonts/Nope.ttf"}}]}]})", "t.json");
  try {
    SceneFile::Build(doc, "t.json", SceneManager::ActiveScene());
    // Reached only if Build accepts the missing font. FAIL returns from the test instead of
    // throwing, so the handler below sees just real load errors.
    FAIL();
  } catch (const Error& e) {
    EXPECT_NE(std::string(e.what()).find("Nope.ttf"), std::string::npos);
    EXPECT_NE(std::string(e.what()).find("t.json"), std::string::npos);
  }
}

TEST(GlyphAtlas, PacksEveryPrintableLatin1GlyphOnPages) {
  auto font = Font::Load(Assets::Path(Text::kDefaultFont));
  for (int px : {14, 28}) {
    GlyphAtlas& atlas = *font->Atlas(px);
    std::string all;
    // Covers 0x21 to 0x7e, 94 characters. The space is left out because it has no ink and would
    // fail the width check below.
    for (int c = 0x21; c < 0x7f; ++c) all += static_cast<char>(c);
    for (const auto& g : font->Shape(all, px)) {
      const AtlasGlyph& a = atlas.Get(g.glyph);
      ASSERT_GE(a.page, 0);
      EXPECT_GT(a.size.x, 0);
      EXPECT_LE(a.uvMax.x, 1);
      EXPECT_GE(a.uvMin.y, 0);
    }
    atlas.Flush();
    EXPECT_EQ(atlas.PageCount(), 1);
    ASSERT_TRUE(atlas.Page(0));
  }
  // Kerning from the font's tables: "AV" is narrower than "A" plus "V".
  auto adv = [&](const std::string& s) {
    // Kerning is part of the shaped advances, so summing them is enough to show that the pair
    // moved closer.
    float w = 0;
    for (auto& g : font->Shape(s, 40)) w += g.advance;
    return w;
  };
  EXPECT_LT(adv("AV"), adv("A") + adv("V"));
}

// A label's glyphs are rasterized at the canvas's pixel scale: a new scale factor remakes
// the label (its quads keep their size, the glyphs come from the larger raster).
TEST_F(TextLabelTest, ANewCanvasScaleRemakesTheGlyphs) {
  Text& t = Label("Sharp", {300, 100});
  // Held by value so that the rebuild below cannot change the old vertices it is compared with.
  const VertexHelper before = t.Mesh();
  const uint64_t rebuilds = t.RebuildCount();
  canvas->SetScaleFactor(2);
  // The label is not touched directly; the new scale has to reach it through the canvas update.
  Canvas::UpdateAll();
  const VertexHelper& after = t.Mesh();
  EXPECT_GT(t.RebuildCount(), rebuilds);
  // Stops the test on a mismatch, since the loop below uses one index for both meshes.
  ASSERT_EQ(after.Vertices().size(), before.Vertices().size());
  bool uvsDiffer = false;
  for (size_t i = 0; i < after.Vertices().size(); ++i)
    uvsDiffer = uvsDiffer || after.Vertices()[i].uv0 != before.Vertices()[i].uv0;
  EXPECT_TRUE(uvsDiffer) << "the glyphs still come from the old raster";
}

}  // namespace
}  // namespace engine::ui
