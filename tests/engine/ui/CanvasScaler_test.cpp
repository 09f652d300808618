/*
 * Checks how a canvas gets its scale and how settings on parent objects reach what lies below
 * them. The scaler is first asked directly for its factor at given screen sizes, without a scene.
 * The fixture tests then build small trees of rects and check the size of the root, the sorting of
 * nested canvases, and the alpha and input flags that groups pass down.
 */
#include <gtest/gtest.h>

#include "engine/render/Graphics.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

namespace engine::ui {
namespace {

using engine::test::EngineFixture;

TEST(CanvasScaler, ReferenceResolutionMatchTable) {
  struct Case {
    glm::ivec2 screen;
    float match;
    float factor;
  };
  // The reference is 1280 x 720. At 720 x 1280 the width ratio is 0.5625 and the height ratio
  // 1.7778; halfway gives 1.0, the square root of their product, where a plain average would give
  // about 1.17.
  const Case cases[] = {
      {{1280, 720}, 0, 1},      {{1280, 720}, 0.5f, 1},      {{1280, 720}, 1, 1},
      {{1920, 1080}, 0, 1.5f},  {{1920, 1080}, 0.5f, 1.5f},  {{1920, 1080}, 1, 1.5f},
      {{720, 1280}, 0, 0.5625f}, {{720, 1280}, 0.5f, 1.0f},  {{720, 1280}, 1, 1.7777778f},
  };
  CanvasScaler s;
  for (const auto& c : cases) {
    s.MatchWidthOrHeight = c.match;
    // 7 is the previous factor, which must not show through while the screen has a size.
    EXPECT_NEAR(s.FactorFor(c.screen, 7), c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // Expanding shows the whole reference at every aspect: the factor of the tighter side.
  const Case expand[] = {
      {{1280, 720}, 0, 1}, {{800, 600}, 0, 0.625f}, {{2560, 720}, 0, 1}, {{2560, 1440}, 0, 2}, {{720, 1280}, 0, 0.5625f},
  };
  s.Match = ScreenMatchMode::Expand;
  for (const auto& c : expand) {
    const float f = s.FactorFor(c.screen, 7);
    EXPECT_NEAR(f, c.factor, 1e-4f) << c.screen.x << "x" << c.screen.y << " expanding";
    // The screen divided by the factor is the space left in canvas units. At 2560 x 720 the ratios
    // are 2 and 1, and the smaller one leaves 2560 x 720 units.
    EXPECT_GE(c.screen.x / f, 1280 - 1e-2f);
    EXPECT_GE(c.screen.y / f, 720 - 1e-2f);
  }
  s.Match = ScreenMatchMode::MatchWidthOrHeight;
  // A zero-size screen keeps the last factor; the constant mode gives its own.
  EXPECT_EQ(s.FactorFor({0, 0}, 0.75f), 0.75f);
  s.Mode = ScaleMode::ConstantPixelSize;
  s.ScaleFactor = 2;
  EXPECT_EQ(s.FactorFor({1920, 1080}, 1), 2);
}

class CanvasTest : public EngineFixture {};

TEST_F(CanvasTest, OverlayRootCoversTheScreenInScaledUnits) {
  RectTransform& root = RectTransform::Create("Canvas");
  auto* canvas = root.GetGameObject().AddComponent<Canvas>();
  auto* scaler = root.GetGameObject().AddComponent<CanvasScaler>();
  // With a match of 0 only the width counts, so f below needs no height.
  scaler->MatchWidthOrHeight = 0;
  // Sizes the root from the screen; the factor and corners are read after it.
  Canvas::UpdateAll();
  const glm::ivec2 screen = Graphics::ScreenSize();
  const float f = screen.x / 1280.0f;
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), f);
  EXPECT_NEAR(root.GetRect().width, 1280, 1e-3f);
  auto corners = root.WorldCorners();
  EXPECT_NEAR(corners[0].x, 0, 1e-3f);
  EXPECT_NEAR(corners[0].y, 0, 1e-3f);
  // Corner 2 lies opposite corner 0. World units are pixels here, although the rect itself is 1280
  // units wide.
  EXPECT_NEAR(corners[2].x, screen.x, 1e-3f);
  EXPECT_NEAR(corners[2].y, screen.y, 1e-3f);
}

TEST_F(CanvasTest, NestedCanvasSortsWithItsParentUnlessItOverrides) {
  RectTransform& root = RectTransform::Create("Canvas");
  auto* outer = root.GetGameObject().AddComponent<Canvas>();
  outer->SortingOrder = 3;
  RectTransform& inner = RectTransform::Create("Inner", &root);
  auto* nested = inner.GetGameObject().AddComponent<Canvas>();
  nested->SortingOrder = 9;
  EXPECT_FALSE(nested->IsRootCanvas());
  EXPECT_EQ(nested->EffectiveSortingOrder(), 3);
  nested->OverrideSorting = true;
  EXPECT_EQ(nested->EffectiveSortingOrder(), 9);
  EXPECT_EQ(nested->RootCanvas(), outer);
}

TEST_F(CanvasTest, GroupAlphaMultipliesDownAndClamps) {
  RectTransform& a = RectTransform::Create("A");
  RectTransform& b = RectTransform::Create("B", &a);
  RectTransform& c = RectTransform::Create("C", &b);
  auto* ga = a.GetGameObject().AddComponent<CanvasGroup>();
  auto* gb = b.GetGameObject().AddComponent<CanvasGroup>();
  ga->SetAlpha(0.5f);
  gb->SetAlpha(3.0f);  // clamps to 1
  EXPECT_FLOAT_EQ(gb->Alpha(), 1.0f);
  gb->SetAlpha(0.5f);
  // C has no group of its own and takes 0.5 from A times 0.5 from B.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(c), 0.25f);
  gb->IgnoreParentGroups = true;
  // B now cuts off everything above it, so only its own 0.5 is left.
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(c), 0.5f);
  gb->IgnoreParentGroups = false;
  gb->SetAlpha(-1.0f);
  EXPECT_FLOAT_EQ(CanvasGroup::AlphaOf(c), 0.0f);
  ga->Interactable = false;
  EXPECT_FALSE(CanvasGroup::InteractableOf(c));
  // A disabled group no longer counts, so C can be used again although A's flag is still false.
  ga->SetEnabled(false);
  EXPECT_TRUE(CanvasGroup::InteractableOf(c));
  gb->BlocksRaycasts = false;
  EXPECT_FALSE(CanvasGroup::BlocksRaycastsOf(c));
}

}  // namespace
}  // namespace engine::ui
