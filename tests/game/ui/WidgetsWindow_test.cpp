// The widgets in a real window (SDL's offscreen driver, Mesa's software rasteriser): pixels
// of gradients, line joins and masks, ripples, roundness and the spinner.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

#include "engine/input/InputFrameSystem.h"
#include "engine/input/InputSystem.h"
#include "engine/input/Mouse.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/authoring/WidgetSprites.h"
#include "game/ui/graphics/UIGradientComplex.h"
#include "game/ui/graphics/UILineRenderer.h"
#include "game/ui/widgets/ButtonManager.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "tests/support/WindowFixture.h"

namespace Varnholt::Strideon::UI {
namespace {

using engine::Rgba8;
using engine::Vec2;
using engine::Vec4;
using engine::ui::RectTransform;
using Utils::JoinType;
using Utils::UILineRenderer;
using Authoring::WidgetSprite;

// The window size in pixels; the rectangles and sample points in the tests are chosen to lie
// inside it.
constexpr int kW = 400, kH = 300;

// Opens a window with a camera and a canvas, and gives the tests helpers that measure from the
// lower-left corner. Image rows count from the top, so Px flips y; reading an image directly would
// mirror the picture.
class WidgetsWindowTest : public engine::test::WindowFixture {
 protected:
  void SetUp() override {
    WindowFixture::SetUp();
    OpenWindow(kW, kH);
    auto* cam = engine::GameObject::Create("Camera")->AddComponent<engine::Camera>();
    cam->MainCamera = true;
    cam->ClearFlags = engine::ClearMode::SolidColor;
    // Opaque black, so that Dark() means nothing was drawn at a pixel.
    cam->BackgroundColor = {0, 0, 0, 1};
    canvas_ = &RectTransform::Create("Canvas");
    canvas_->GetGameObject().AddComponent<engine::ui::Canvas>();
  }
  // A rectangle by its lower-left corner, in screen pixels from the lower-left.
  RectTransform& At(const char* name, float x, float y, float w, float h, engine::Transform* parent = nullptr) {
    RectTransform& rt = RectTransform::Create(name, parent ? parent : canvas_);
    // With both anchors and the pivot at (0, 0), the position is the offset of the lower-left
    // corner from the parent's, and the size delta is the full width and height.
    rt.SetAnchors({0, 0}, {0, 0}, false);
    rt.SetPivot({0, 0});
    rt.SetAnchoredPosition({x, y});
    rt.SetSizeDelta({w, h});
    return rt;
  }
  // The pixel at (x, y) from the screen's lower-left corner.
  static Rgba8 Px(const engine::Image& img, int x, int y) { return img.At(x, img.Height() - 1 - y); }
  static bool Near(Rgba8 p, int r, int g, int b, int tol) {
    return std::abs(p.r - r) <= tol && std::abs(p.g - g) <= tol && std::abs(p.b - b) <= tol;
  }
  static bool Dark(Rgba8 p) { return p.r < 10 && p.g < 10 && p.b < 10; }
  RectTransform* canvas_ = nullptr;
};

// A plain image has vertices at its ends alone, so a key at 0.5 is lost unless the mesh is cut
// there. Uncut, the middle is half red and half blue, (128, 0, 128).
TEST_F(WidgetsWindowTest, TheGradientsMiddleKeyShowsPureInTheMiddleColumnOnlyWhenCut) {
  const engine::Gradient rgb({{{1, 0, 0}, 0}, {{0, 1, 0}, 0.5f}, {{0, 0, 1}, 1}}, {{1, 0}, {1, 1}});
  for (bool cut : {true, false}) {
    RectTransform& rt = At("Gradient", 100, 100, 200, 60);
    rt.GetGameObject().AddComponent<engine::ui::Image>();
    auto* g = rt.GetGameObject().AddComponent<UIGradientComplex>();
    g->SetEffectGradient(rgb);
    g->SetBlendMode(BlendMode::Override);
    g->SetModifyVertices(cut);
    const engine::Image img = Shot(cut ? "gradient_cut.png" : "gradient_uncut.png");
    for (int y : {105, 130, 155}) {
      // The rectangle runs from x = 100 to 300, so these two columns touch the middle. Their
      // centres lie half a pixel off it, which shifts a channel by 0.5 / 100 x 255, about 1.3,
      // within the tolerance of 2.
      for (int x : {199, 200}) {
        const Rgba8 p = Px(img, x, y);
        if (cut)
          EXPECT_TRUE(Near(p, 0, 255, 0, 2)) << x << "," << y << ": " << int(p.r) << " " << int(p.g) << " " << int(p.b);
        else
          EXPECT_TRUE(Near(p, 128, 0, 128, 3)) << "without the cut the middle mixes the ends";
      }
      // The centre of column 101 is 1.5 px in, where the cut gradient already holds 1.5 / 100 x
      // 255, about 3.8, of green; hence a tolerance of 4. Column 298 mirrors it.
      EXPECT_TRUE(Near(Px(img, 101, y), 255, 0, 0, 4));
      EXPECT_TRUE(Near(Px(img, 298, y), 0, 0, 255, 4));
    }
    // Destroyed at once, so the next round does not draw over this rectangle.
    engine::DestroyImmediate(&rt.GetGameObject());
  }
}

TEST_F(WidgetsWindowTest, AMitersTipIsFilledWhereTheBevelLeavesBackground) {
  // A right turn to the left at (100, 150) and at (300, 150), 20 thick: the outer corner
  // lies below and right of each.
  const std::vector<Vec2> turn = {{20, 0}, {100, 0}, {100, 80}};
  RectTransform& bevelRt = At("Bevel", 0, 150, 10, 10);
  auto* bevel = bevelRt.GetGameObject().AddComponent<UILineRenderer>();
  RectTransform& miterRt = At("Miter", 200, 150, 10, 10);
  auto* miter = miterRt.GetGameObject().AddComponent<UILineRenderer>();
  // Both lines get the same points and thickness, and each is placed by its own rectangle, so
  // their corners lie exactly 200 px apart.
  for (UILineRenderer* l : {bevel, miter}) {
    l->SetLineThickness(20);
    l->SetPoints(turn);
  }
  miter->LineJoins = JoinType::Miter;
  // The join is assigned after the points were set, so the line is marked dirty to have its mesh
  // built again with the mitre.
  miter->SetAllDirty();
  const engine::Image img = Shot("line_joins.png");
  // The tip: 8 px right of and below the corner, inside the mitred square, outside the bevel.
  EXPECT_FALSE(Dark(Px(img, 308, 142)));
  // The bevel's edge joins the points 10 px below and 10 px right of the corner, so a pixel is
  // inside while its two offsets add up to less than 10. Here they add up to 16; at (104, 146)
  // below they add up to 8.
  EXPECT_TRUE(Dark(Px(img, 108, 142)));
  // Both fill the segments themselves and the bevel's wedge near the corner.
  for (int x : {60, 260}) EXPECT_FALSE(Dark(Px(img, x, 150)));
  EXPECT_FALSE(Dark(Px(img, 104, 146)));
}

TEST_F(WidgetsWindowTest, ALineIsClippedByItsMask) {
  RectTransform& view = At("Viewport", 150, 100, 100, 100);
  view.GetGameObject().AddComponent<engine::ui::RectMask2D>();
  RectTransform& rt = At("Line", 0, 0, 100, 100, &view);
  auto* line = rt.GetGameObject().AddComponent<UILineRenderer>();
  line->SetColor({1, 0.5f, 0, 1});
  line->SetLineThickness(10);
  // In screen pixels the line runs from x = 30 to 370 at y = 150, well past the viewport's 150 to
  // 250. The dark samples at 120 and 300 lie on its path, so it is the mask that hides them.
  line->SetPoints({{-120, 50}, {220, 50}});
  const engine::Image img = Shot("line_mask.png");
  for (int x : {152, 200, 247}) EXPECT_TRUE(Near(Px(img, x, 150), 255, 128, 0, 3)) << x;
  for (int x : {120, 146, 254, 300}) EXPECT_TRUE(Dark(Px(img, x, 150))) << x;
}

TEST_F(WidgetsWindowTest, ARippleTintsTheClickPointAndIsGoneAfterSixAndAHalfSeconds) {
  engine::InputSystem::Get().Reset();
  auto* mouse = &engine::InputSystem::Get().AddDevice<engine::Mouse>();
  engine::InputFrameSystem::Ensure();
  RectTransform& root = At("Button", 100, 100, 200, 100);
  // The button stays inactive until its fields are set, so that its first activation finds the
  // whole configuration.
  root.GetGameObject().SetActive(false);
  RectTransform& holder = At("Ripples", 0, 0, 200, 100, &root);
  holder.GetGameObject().AddComponent<engine::ui::RectMask2D>();
  auto* m = root.GetGameObject().AddComponent<ButtonManager>();
  m->rippleParent = &holder.GetGameObject();
  m->rippleShape = WidgetSprite("soft_circle");
  m->startColor = {1, 0, 0, 1};
  // The same red with zero alpha: the ripple fades out without changing its hue.
  m->transitionColor = {1, 0, 0, 0};
  m->maxSize = 2;
  m->useHoverEffect = false;
  root.GetGameObject().SetActive(true);
  engine::DeviceState s = mouse->CopyState();
  // The mouse position goes in as a queued state event, and the frame below processes it. It has
  // to be in place before the click, since the event passed to the handlers is left at its
  // defaults.
  s[mouse->Position().Slot()] = Vec2(140, 130);
  engine::InputSystem::Get().QueueStateEvent(*mouse, s);
  Frames(1);
  engine::PointerEventData event{};
  m->OnPointerEnter(event);
  m->OnPointerClick(event);
  engine::Image img = Shot("ripple_start.png", 20);  // a third of a second in
  const Rgba8 at = Px(img, 140, 130);
  EXPECT_GT(at.r, 80) << "the ripple's red at the click point";
  EXPECT_LT(at.g, 10);
  // This point is inside the button and the mask, about 130 px from the click, so it is dark
  // because the ripple has not grown that far.
  EXPECT_TRUE(Dark(Px(img, 260, 180))) << "far from the click point, not yet reached";
  // 6.5 s are 390 frames, less the 20 already run by the first shot.
  Frames(6.5f * 60 - 20, 1.0f / 60);
  img = Shot("ripple_gone.png", 1);
  EXPECT_TRUE(Dark(Px(img, 140, 130)));
  // The ripple has to be removed from its holder, not merely faded out, or objects would pile up
  // with each click.
  EXPECT_EQ(holder.ChildCount(), 0);
  engine::InputSystem::Get().Reset();
}

// The multiplier divides the drawn size of the sliced border, so the rounding goes from 24 px at 1
// to 8 px at 3. The sampled pixel lies about 27.6 px from the centre of the large arc, outside it,
// and about 5 px from that of the small one, inside.
TEST_F(WidgetsWindowTest, RoundnessOneAndThreeDifferAtACornerPixel) {
  engine::Image shots[2];
  const float multipliers[2] = {1, 3};
  for (int i = 0; i < 2; ++i) {
    RectTransform& rt = At("Rounded", 100, 100, 120, 80);
    auto* img = rt.GetGameObject().AddComponent<engine::ui::Image>();
    img->SetSprite(WidgetSprite("rounded"));
    img->SetType(engine::ui::ImageType::Sliced);
    img->SetPixelsPerUnitMultiplier(multipliers[i]);
    shots[i] = Shot(i ? "roundness_3.png" : "roundness_1.png");
    // Removed before the next round, so each shot shows one rectangle.
    engine::DestroyImmediate(&rt.GetGameObject());
  }
  // 4 px in from the lower-left corner: outside a 24 px rounding, inside an 8 px one.
  EXPECT_TRUE(Dark(Px(shots[0], 104, 104)));
  EXPECT_FALSE(Dark(Px(shots[1], 104, 104)));
  // The middle is filled at both.
  EXPECT_FALSE(Dark(Px(shots[0], 160, 140)));
  EXPECT_FALSE(Dark(Px(shots[1], 160, 140)));
}

TEST_F(WidgetsWindowTest, TheSpinnerIsFullAtZeroAndEmptyAfterTwoPiSeconds) {
  RectTransform& rt = At("Spinner", 150, 100, 100, 100);
  auto* ring = rt.GetGameObject().AddComponent<engine::ui::Image>();
  ring->SetSprite(WidgetSprite("spinner_ring"));
  ring->SetType(engine::ui::ImageType::Filled);
  ring->SetFillMethod(engine::ui::FillMethod::Radial360);
  ring->SetColor({1, 0.8f, 0.2f, 1});
  auto* spinner = rt.GetGameObject().AddComponent<Snippets::LoadingIndicator>();
  spinner->Fill = ring;
  // Counts pixels with strong red. The ring's colour has full red and the background none, so this
  // measures how much of the ring is drawn.
  auto lit = [](const engine::Image& img) {
    int n = 0;
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x) n += img.At(x, y).r > 128;
    return n;
  };
  const int full = lit(Shot("spinner_0.png", 1));  // 1/60 s in
  // A ring 100 px across, 10 px of it thick: about π (50² − 40²) px.
  EXPECT_GT(full, 2400);
  // On to 2π s, the last frame in the shot.
  const double last = 2 * std::numbers::pi - 1.0 / 60;
  while (engine::Time::UnscaledTime() + 0.05 < last) Frames(1, 0.05f);
  // The loop stops at most 0.05 s short of the target, and this frame takes up the rest. The
  // shot's own frame of 1/60 s then ends at 2π.
  Frames(1, static_cast<float>(last - engine::Time::UnscaledTime()));
  const int empty = lit(Shot("spinner_2pi.png", 1));
  EXPECT_NEAR(engine::Time::UnscaledTime(), 2 * std::numbers::pi, 1e-4);
  EXPECT_NEAR(ring->FillAmount(), 0, 1e-3f);
  // A fiftieth of the full count, about 56 px for a ring of 2827, allows for a sliver left by
  // rounding in the fill amount.
  EXPECT_LT(empty, full / 50);
}

}  // namespace
}  // namespace Varnholt::Strideon::UI
