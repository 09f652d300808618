// The gallery's "Widgets" page: widget buttons and pointer effects, gradients, lines and a
// chart, rich-text links, warped text, the small widgets and a world canvas.
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/render/Gradient.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Mask.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "game/input/authoring/UiPieces.h"
#include "game/ui/authoring/GalleryAuthoring.h"
#include "game/ui/authoring/WidgetSprites.h"
#include "game/ui/gallery/GalleryChartFeed.h"
#include "game/ui/graphics/UIGradientComplex.h"
#include "game/ui/graphics/UILineChart.h"
#include "game/ui/graphics/UILineRenderer.h"
#include "game/ui/text/TextLinkClickHandler.h"
#include "game/ui/text/TextMeshWarp.h"
#include "game/ui/widgets/ButtonManager.h"
#include "game/ui/widgets/ButtonShaper.h"
#include "game/ui/widgets/FPSCounter.h"
#include "game/ui/widgets/GrabVersionInfo.h"
#include "game/ui/widgets/HoverEffect.h"
#include "game/ui/widgets/LoadingIndicator.h"
#include "game/ui/widgets/UISelectionSound.h"
#include "game/ui/widgets/WorldCanvasScaler.h"

namespace Varnholt::Strideon::Authoring {

using namespace UiPieces;
namespace ui = engine::ui;
using engine::Vec2;
using engine::Vec4;
using Utils::BezierType;
using Utils::JoinType;
using Utils::UILineRenderer;

namespace {

const Vec4 kWhite{1, 1, 1, 1};
const Vec4 kDim{0.75f, 0.78f, 0.85f, 1};
const Vec4 kButton{0.25f, 0.42f, 0.8f, 1};

// A rectangle placed by its lower-left corner from the parent's lower-left corner.
ui::RectTransform& At(const std::string& name, engine::Transform* parent, float x, float y, float w, float h) {
  return Place(name, parent, {0, 0}, {0, 0}, {x, y}, {w, h});
}

void Heading(ui::RectTransform& page, const std::string& text, float x, float y) {
  Caption(At("Heading" + text, &page, x, y, 300, 28), "<b>" + text + "</b>", 20, kWhite, ui::TextAnchor::MiddleLeft);
}

void Note(ui::RectTransform& parent, const std::string& name, const std::string& text, float x, float y, float w,
          int size = 13) {
  Caption(At(name, &parent, x, y, w, 18), text, size, kDim, ui::TextAnchor::MiddleLeft);
}

// Builds a button with sound, ripples and a hover glow, and hands its pieces to a ButtonManager.
// With script set it gets two captioned looks to fade between, otherwise a single caption; centred
// is passed on to the manager for the ripples.
UI::ButtonManager& WidgetButton(ui::RectTransform& page, const std::string& name, const std::string& caption,
                                float x, float y, bool script, bool centred) {
  ui::RectTransform& rt = At(name, &page, x, y, 260, 50);
  ui::Image& bg = Picture(rt, nullptr, kButton, ui::ImageType::Sliced);
  bg.SetSprite(WidgetSprite("button"));
  auto* button = rt.GetGameObject().AddComponent<ui::Button>();
  button->TargetGraphic = &bg;
  auto* source = rt.GetGameObject().AddComponent<engine::AudioSource>();

  // Ripples and the hover glow, clipped to the button's rounded shape.
  ui::RectTransform& clip = Fill("Clip", &rt);
  ui::Image& clipShape = Picture(clip, nullptr, kWhite, ui::ImageType::Sliced);
  clipShape.SetSprite(WidgetSprite("button"));
  clipShape.RaycastTarget = false;
  // The mask takes its shape from the clip picture but does not paint it, so the background below
  // stays visible as it is.
  clip.GetGameObject().AddComponent<ui::Mask>()->ShowMaskGraphic = false;
  ui::RectTransform& ripples = Fill("Ripples", &clip);
  ui::RectTransform& hover = Fill("Hover", &clip);
  ui::RectTransform& glow = Place("Glow", &hover, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {60, 60});
  ui::Image& glowImage = Picture(glow, nullptr, kWhite);
  glowImage.SetSprite(WidgetSprite("soft_circle"));
  // The glow ignores the pointer, as do the clip shape and the highlighted background, so hits are
  // left to the button's own picture.
  glowImage.RaycastTarget = false;
  auto* effect = hover.GetGameObject().AddComponent<UI::HoverEffect>();
  effect->targetImage = &glowImage;

  auto* m = rt.GetGameObject().AddComponent<UI::ButtonManager>();
  m->buttonText = caption;
  m->soundSource = source;
  m->enableButtonSounds = true;
  // These two paths are the files that AuthorWidgetSounds writes; a rename there has to be made
  // here too.
  m->hoverSound = "audio/ui/Hover.wav";
  m->clickSound = "audio/ui/Click.wav";
  m->useRipple = true;
  m->rippleParent = &ripples.GetGameObject();
  m->rippleShape = WidgetSprite("soft_circle");
  m->speed = 1.5f;
  m->maxSize = 6;
  m->startColor = {1, 1, 1, 0.6f};
  m->transitionColor = {1, 1, 1, 0};
  m->centered = centred;
  m->useHoverEffect = true;
  m->hoverEffect = effect;
  m->heShape = WidgetSprite("soft_circle");
  m->heSize = 2;
  m->heTransitionAlpha = 0.25f;
  if (script) {
    // Two looks, cross-faded: plain and highlighted.
    m->animationSolution = UI::AnimationSolution::Script;
    ui::RectTransform& normal = Fill("Normal", &rt);
    normal.GetGameObject().AddComponent<ui::CanvasGroup>();
    m->normalText = &Caption(Fill("Text", &normal), caption, 20, kWhite);
    ui::RectTransform& high = Fill("Highlighted", &rt);
    // Starts at alpha 0, so the plain look alone shows until the groups are faded.
    high.GetGameObject().AddComponent<ui::CanvasGroup>()->SetAlpha(0);
    ui::Image& light = Picture(Fill("Background", &high), nullptr, {0.45f, 0.65f, 1, 1}, ui::ImageType::Sliced);
    light.SetSprite(WidgetSprite("button"));
    light.RaycastTarget = false;
    m->highlightedText = &Caption(Fill("Text", &high), caption, 20, {1, 1, 0.85f, 1});
  } else {
    m->animationSolution = UI::AnimationSolution::Animator;
    m->normalText = &Caption(Fill("Text", &rt), caption, 20, kWhite);
  }
  // Switched off last, once the manager holds the ripples' object and the hover effect; a new
  // button starts with neither showing.
  ripples.GetGameObject().SetActive(false);
  hover.GetGameObject().SetActive(false);
  return *m;
}

void Buttons(ui::RectTransform& page) {
  Heading(page, "Buttons", 20, 620);
  WidgetButton(page, "ScriptButton", "Script", 20, 560, true, false);
  Note(page, "ScriptNote", "cross-fade, ripple at the pointer", 20, 540, 280);
  WidgetButton(page, "AnimatorButton", "Animator", 20, 480, false, true);
  Note(page, "AnimatorNote", "centred ripples", 20, 460, 280);

  ui::RectTransform& shaped = At("ShapedButton", &page, 20, 400, 260, 50);
  ui::Image& shape = Picture(shaped, nullptr, kButton, ui::ImageType::Sliced);
  shape.SetSprite(WidgetSprite("rounded"));
  shaped.GetGameObject().AddComponent<ui::Button>()->TargetGraphic = &shape;
  auto* shaper = shaped.GetGameObject().AddComponent<UI::ButtonShaper>();
  shaper->Images = {&shape};
  shaper->NormalRoundness = 1;
  shaper->SelectedRoundness = 3;
  shaper->TransitionTime = 0.25f;
  Caption(Fill("Text", &shaped), "ButtonShaper", 20, kWhite);

  ui::RectTransform& row = At("SelectionRow", &page, 20, 345, 260, 40);
  Picture(row, "white", {0.2f, 0.24f, 0.32f, 1});
  row.GetGameObject().AddComponent<Resources::Scripts::UISelectionSound>();
  Caption(Fill("Text", &row, 8), "UISelectionSound: hover me", 16, kWhite, ui::TextAnchor::MiddleLeft);
}

// Red, green and blue keys at 0, 0.5 and 1; the second list holds alpha 1 at both ends, so the
// gradient is opaque throughout.
engine::Gradient Rainbow() {
  return engine::Gradient({{{1, 0.15f, 0.1f}, 0}, {{0.1f, 1, 0.2f}, 0.5f}, {{0.15f, 0.3f, 1}, 1}}, {{1, 0}, {1, 1}});
}

// cx and cy are the centre, unlike At's lower-left corner. The tint colours the picture beneath
// the effect, and the returned effect lets a caller go on to set zoom or offset.
UI::UIGradientComplex& Gradient(ui::RectTransform& parent, const std::string& name, float cx, float cy, float w,
                                float h, UI::GradientType type, UI::BlendMode blend, Vec4 tint = {1, 1, 1, 1}) {
  ui::RectTransform& rt = Place(name, &parent, {0, 0}, {0.5f, 0.5f}, {cx, cy}, {w, h});
  Picture(rt, nullptr, tint).RaycastTarget = false;
  auto* g = rt.GetGameObject().AddComponent<UI::UIGradientComplex>();
  g->SetGradientType(type);
  g->SetBlendMode(blend);
  g->SetEffectGradient(Rainbow());
  return *g;
}

void Gradients(ui::RectTransform& page) {
  Heading(page, "Gradients", 330, 620);
  // The loop below casts the array positions to the enums, so both lists must stay in the order of
  // GradientType and BlendMode.
  const char* types[] = {"Horizontal", "Vertical", "Diamond"};
  const char* blends[] = {"Override", "Add", "Multiply"};
  for (int b = 0; b < 3; ++b) {
    // Row centres are 576, 506 and 436; a note is 18 high, so 9 less puts its middle on the row's
    // centre.
    Note(page, std::string("Blend") + blends[b], blends[b], 330, 576 - 70.0f * b - 9, 70, 12);
    for (int t = 0; t < 3; ++t) {
      if (b == 0) Note(page, std::string("Type") + types[t], types[t], 425 + 75.0f * t - 35, 604, 80, 12);
      Gradient(page, std::string("Gradient") + types[t] + blends[b], 425 + 75.0f * t, 576 - 70.0f * b, 68, 60,
               static_cast<UI::GradientType>(t), static_cast<UI::BlendMode>(b), {0.5f, 0.5f, 0.6f, 1});
    }
  }
  // The gradient's middle key cut into a wide bar, then zoomed, offset, and over text.
  Gradient(page, "GradientBar", 480, 390, 300, 26, UI::GradientType::Horizontal, UI::BlendMode::Override);
  Note(page, "GradientBarNote", "keys at 0, 0.5, 1", 330, 366, 300, 12);
  Gradient(page, "GradientZoom", 405, 330, 150, 26, UI::GradientType::Horizontal, UI::BlendMode::Override).SetZoom(2);
  Note(page, "GradientZoomNote", "zoom 2", 330, 306, 150, 12);
  Gradient(page, "GradientOffset", 560, 330, 140, 26, UI::GradientType::Horizontal, UI::BlendMode::Override)
      .SetOffset(0.5f);
  Note(page, "GradientOffsetNote", "offset 0.5", 490, 306, 140, 12);
  ui::RectTransform& text = At("GradientText", &page, 330, 250, 300, 44);
  Caption(text, "<b>Gradient text</b>", 34, kWhite, ui::TextAnchor::MiddleLeft);
  auto* g = text.GetGameObject().AddComponent<UI::UIGradientComplex>();
  // Type and blend are not set for the text, so it shows the effect's defaults for both.
  g->SetEffectGradient(Rainbow());
}

// Points are in the rectangle's own units from its lower-left corner until SetRelativeSize changes
// that. The vector is taken by value and moved into the line, so callers can reuse theirs.
UILineRenderer& Line(ui::RectTransform& parent, const std::string& name, float x, float y, float w, float h,
                     std::vector<Vec2> points, Vec4 colour, float thickness = 6) {
  ui::RectTransform& rt = At(name, &parent, x, y, w, h);
  auto* line = rt.GetGameObject().AddComponent<UILineRenderer>();
  line->RaycastTarget = false;
  line->SetColor(colour);
  line->SetLineThickness(thickness);
  line->SetPoints(std::move(points));
  return *line;
}

void Lines(ui::RectTransform& page) {
  Heading(page, "Lines", 660, 620);
  // Shared by both join samples, so that they compare the same corners. It stays 6 units inside
  // the 150 x 56 rectangle, more than half the thickness of 8.
  const std::vector<Vec2> zigzag = {{6, 6}, {40, 50}, {74, 6}, {108, 50}, {142, 6}};
  auto& bevel = Line(page, "LineBevel", 660, 555, 150, 56, zigzag, {1, 0.8f, 0.3f, 1}, 8);
  // LineJoins is not touched here, so the bevel named in the note rests on the component's
  // default.
  bevel.SetLineCaps(true);
  Note(page, "LineBevelNote", "strip, caps, bevel", 660, 537, 150, 12);
  auto& miter = Line(page, "LineMiter", 820, 555, 150, 56, zigzag, {0.4f, 0.9f, 1, 1}, 8);
  miter.LineJoins = JoinType::Miter;
  Note(page, "LineMiterNote", "miter", 820, 537, 150, 12);
  auto& pairs = Line(page, "LinePairs", 660, 480, 150, 50, {{6, 6}, {60, 44}, {80, 6}, {144, 30}, {140, 44}},
                     {0.9f, 0.5f, 1, 1}, 5);
  // In pairs the points give (6, 6) to (60, 44) and (80, 6) to (144, 30); the fifth has no
  // partner, so the sample covers an odd count.
  pairs.SetLineList(true);
  Note(page, "LinePairsNote", "pairs (5 points)", 660, 462, 150, 12);
  auto& sprite = Line(page, "LineSprite", 820, 480, 150, 50, {{10, 10}, {70, 40}, {140, 14}}, {1, 1, 1, 1}, 14);
  sprite.SetSprite(WidgetSprite("line"));
  sprite.SetLineCaps(true);
  Note(page, "LineSpriteNote", "sprite, round caps", 820, 462, 150, 12);

  // Read as cubic curves, seven points make two that share (80, 40). That joint is the midpoint of
  // its neighbours (60, 70) and (100, 10), so the curve passes it without a kink.
  const std::vector<Vec2> wave = {{6, 10}, {30, 70}, {60, 70}, {80, 40}, {100, 10}, {130, 10}, {146, 60}};
  const struct {
    BezierType mode;
    const char* name;
    Vec4 colour;
  } beziers[] = {{BezierType::Quick, "Quick", {1, 0.45f, 0.4f, 1}},
                 {BezierType::Basic, "Basic", {0.5f, 1, 0.5f, 1}},
                 {BezierType::Improved, "Improved", {0.5f, 0.7f, 1, 1}}};
  for (int i = 0; i < 3; ++i) {
    auto& b = Line(page, std::string("LineBezier") + beziers[i].name, 660 + 103.0f * i, 370, 100, 76, {}, beziers[i].colour, 3);
    std::vector<Vec2> scaled;
    // Shrinks the 150 wide wave to 96 for the 100 wide boxes: (146, 60) becomes (93.44, 38.4).
    for (Vec2 p : wave) scaled.push_back(p * (96.0f / 150.0f));
    b.BezierMode = beziers[i].mode;
    b.SetBezierSegmentsPerCurve(8);
    b.SetPoints(scaled);
    Note(page, std::string("LineBezierNote") + beziers[i].name, beziers[i].name, 660 + 103.0f * i, 352, 100, 12);
  }

  // Relative space: corner to corner of a frame, whatever its size.
  ui::RectTransform& frame = At("RelativeFrame", &page, 660, 270, 150, 70);
  Picture(frame, "frame", {0.2f, 0.24f, 0.32f, 1}, ui::ImageType::Sliced).RaycastTarget = false;
  // (0.3, 0.8) of a 150 x 70 rectangle is the point (45, 56). The numbers count as fractions
  // because SetRelativeSize follows; without it the line would shrink to a dot near the corner.
  auto& rel = Line(frame, "LineRelative", 0, 0, 150, 70, {{0, 0}, {0.3f, 0.8f}, {0.6f, 0.3f}, {1, 1}}, {1, 0.9f, 0.4f, 1}, 4);
  rel.SetRelativeSize(true);
  Note(page, "LineRelativeNote", "relative space", 660, 252, 150, 12);

  // A long line in a masked scroll view.
  ui::RectTransform& view = At("LineScrollView", &page, 820, 270, 150, 70);
  Picture(view, "frame", {0.16f, 0.18f, 0.24f, 1}, ui::ImageType::Sliced);
  auto* scroll = view.GetGameObject().AddComponent<ui::ScrollRect>();
  ui::RectTransform& viewport = Fill("Viewport", &view, 4);
  viewport.GetGameObject().AddComponent<ui::RectMask2D>();
  // The content hangs from the viewport's top-left corner. Its width of 142 is the view's 150 less
  // the margin of 4 on both sides, and its height of 300 far exceeds the 62 left visible, so there
  // is something to scroll.
  ui::RectTransform& content = Place("Content", &viewport, {0, 1}, {0, 1}, {0, 0}, {142, 300});
  std::vector<Vec2> tall;
  // The 21 points swing between x 12 and 130 while y falls from 290 to 10, which keeps the line
  // inside the 300 high content.
  for (int i = 0; i <= 20; ++i) tall.push_back({i % 2 ? 130.0f : 12.0f, 290.0f - 14.0f * i});
  Line(content, "LineMasked", 0, 0, 142, 300, tall, {0.5f, 1, 0.8f, 1}, 5);
  scroll->Content = &content;
  scroll->Viewport = &viewport;
  Note(page, "LineScrollNote", "masked scroll view", 820, 252, 150, 12);
}

// Line, chart and feed sit on one object and are chained by pointers: the feed holds the chart,
// and the chart holds the line and the fade group. The line gets no points here.
void Chart(ui::RectTransform& page) {
  Heading(page, "Chart", 1000, 620);
  ui::RectTransform& box = At("ChartBox", &page, 1000, 470, 260, 140);
  Picture(box, "frame", {0.16f, 0.18f, 0.24f, 1}, ui::ImageType::Sliced).RaycastTarget = false;
  ui::RectTransform& area = Fill("Chart", &box, 12);
  auto* group = area.GetGameObject().AddComponent<ui::CanvasGroup>();
  auto* line = area.GetGameObject().AddComponent<UILineRenderer>();
  line->RaycastTarget = false;
  line->SetRelativeSize(true);
  line->SetLineThickness(3);
  line->SetColor({0.4f, 0.9f, 1, 1});
  auto* chart = area.GetGameObject().AddComponent<UI::UILineChart>();
  chart->LineRenderer = line;
  chart->FadeGroup = group;
  area.GetGameObject().AddComponent<UI::GalleryChartFeed>()->Chart = chart;
  Note(page, "ChartNote", "UILineChart, fed a new sample every 0.25 s", 1000, 450, 260, 12);
}

void Texts(ui::RectTransform& page) {
  Heading(page, "Text", 20, 300);
  ui::RectTransform& links = At("LinkText", &page, 20, 190, 290, 105);
  ui::Text& t = Caption(links,
                        "Links open in the browser: <link=\"https://example.org/strideon\"><color=#66aaff>example.org"
                        "</color></link> and <link=\"https://example.com/\"><color=#66aaff>example.com</color>"
                        "</link>. A <link=\"file:///etc/hostname\"><color=#ff8866>file: link</color></link> is "
                        "refused.",
                        16, kWhite, ui::TextAnchor::UpperLeft);
  // The click handler sits on the text's own object, so the text has to accept pointer hits for
  // links to be clicked.
  t.RaycastTarget = true;
  links.GetGameObject().AddComponent<Utils::TextLinkClickHandler>();

  // Warped about a point below the page: the top of the text narrows, the bottom widens.
  ui::RectTransform& warp = Place("WarpedText", &page, {0, 0}, {0.5f, 0.5f}, {165, 160}, {290, 40});
  Caption(warp, "Warped text", 28, {1, 0.85f, 0.5f, 1});
  ui::RectTransform& axis = At("WarpAxis", &page, 0, 0, 1, 1);
  auto* warper = warp.GetGameObject().AddComponent<UI::TextMeshWarp>();
  warper->WarpAround = &axis;
  warper->Multiplier = 0.015f;
  // The axis sits where −(its height + the text's middle) is 1, at a scale factor of 1:
  // the middle keeps its width.
  axis.SetAnchoredPosition({0, -160.0f - 1});

  Heading(page, "Small widgets", 20, 100);
  ui::RectTransform& fps = At("FrameCounter", &page, 20, 50, 100, 30);
  auto* counter = fps.GetGameObject().AddComponent<Resources::Scripts::FPSCounter>();
  counter->Text = &Caption(fps, "", 18, {0.6f, 1, 0.6f, 1}, ui::TextAnchor::MiddleLeft);
  ui::RectTransform& spin = At("Spinner", &page, 130, 42, 44, 44);
  ui::Image& ring = Picture(spin, nullptr, {1, 0.8f, 0.3f, 1}, ui::ImageType::Filled);
  ring.SetSprite(WidgetSprite("spinner_ring"));
  ring.SetFillMethod(ui::FillMethod::Radial360);
  ring.RaycastTarget = false;
  auto* spinner = spin.GetGameObject().AddComponent<Snippets::LoadingIndicator>();
  // The indicator is given the ring's image, which is of the Filled kind with a radial sweep, so a
  // fill amount shows as an arc.
  spinner->Fill = &ring;
  spinner->Min = 0.15f;
  ui::RectTransform& version = At("Version", &page, 190, 50, 140, 30);
  version.GetGameObject().AddComponent<Snippets::GrabVersionInfo>()->Text =
      &Caption(version, "", 16, kDim, ui::TextAnchor::MiddleLeft);
}

// A world-space canvas in front of the camera, sized by the screen's aspect ratio.
void WorldCanvas(ui::RectTransform& page) {
  Heading(page, "World canvas", 1000, 240);
  Note(page, "WorldNote", "WorldCanvasScaler: 600 high, screen aspect", 1000, 220, 270, 12);
  engine::GameObject& root = GalleryPageRoot("WidgetsWorldCanvas");
  ui::RectTransform& rt = ui::RectTransform::Ensure(root);
  // 1066.67 is 600 x 16 / 9, and the scale of 0.0031 below makes the canvas about 3.3 by 1.86
  // world units.
  rt.SetSizeDelta({1066.67f, 600});
  rt.SetLocalScale(engine::Vec3(0.0031f));
  // Centred on the screen point (1110, 110) of a 1280 x 720 view, 10 m ahead.
  rt.SetPosition({0, 0, 10});
  // The screen point is 470 px right of the centre and 250 px below it, so these offsets come to
  // about 0.016 units a pixel. They fit that view and depth; a change of either needs new ones.
  rt.SetAnchoredPosition({7.6f, -4.1f});
  auto* canvas = root.AddComponent<ui::Canvas>();
  canvas->Mode = ui::RenderMode::WorldSpace;
  canvas->WorldCamera = &GalleryCamera();
  auto* scaler = root.AddComponent<UI::WorldCanvasScaler>();
  scaler->Rect = &rt;
  scaler->YSize = 600;
  Picture(Fill("Background", &rt), "frame", {0.3f, 0.22f, 0.4f, 1}, ui::ImageType::Sliced).SetPixelsPerUnitMultiplier(0.1f);
  Caption(Fill("Title", &rt, 40), "World canvas", 110, kWhite);
}

}  // namespace

// The blocks stand at fixed coordinates, with left edges at 20, 330, 660 and 1000 on a page laid
// out for a width of about 1280. None reads what another built, so a block can be left out or
// moved on its own.
void BuildWidgetsPage(ui::RectTransform& page) {
  Buttons(page);
  Gradients(page);
  Lines(page);
  Chart(page);
  Texts(page);
  WorldCanvas(page);
}

}  // namespace Varnholt::Strideon::Authoring
