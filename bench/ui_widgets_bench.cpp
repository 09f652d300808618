// Widget buttons: one frame of 50 buttons cross-fading with 20 live ripples and a hover
// highlight; the frame counter's text update; mesh rebuilds of the gradient, line and warp
// effects, timed per 1000 vertices (the counter "per1000v", in seconds).
#include <benchmark/benchmark.h>

#include "engine/render/Gradient.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/graphics/UIGradientComplex.h"
#include "game/ui/graphics/UILineRenderer.h"
#include "game/ui/text/TextMeshWarp.h"
#include "game/ui/widgets/ButtonManager.h"
#include "game/ui/widgets/FPSCounter.h"
#include "game/ui/widgets/HoverEffect.h"

namespace {

using namespace engine;
using Varnholt::Strideon::UI::AnimationSolution;
using Varnholt::Strideon::UI::ButtonManager;
using Varnholt::Strideon::UI::HoverEffect;

// Hover and click events are sent straight to the buttons, with no pointer or raycast in between,
// so the timed part is the button events plus one engine frame.
void WidgetButtonsFrame(benchmark::State& state) {
  Engine::Get().Reset();
  Engine::Get().SetHeadless(true);
  // The real-time clock now moves only when the loop advances it, so how far fades and ripples get
  // depends on the iteration count and not on the speed of the machine.
  Time::SetManualRealtime(true);
  ui::RectTransform& canvas = ui::RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<ui::Canvas>();
  std::vector<ButtonManager*> buttons;
  ui::RectTransform& he = ui::RectTransform::Create("Hover", &canvas);
  auto* hover = he.GetGameObject().AddComponent<HoverEffect>();
  hover->targetImage = he.GetGameObject().AddComponent<ui::Image>();
  for (int i = 0; i < 50; ++i) {
    ui::RectTransform& root = ui::RectTransform::Create("Button", &canvas);
    // The button stays inactive while its children and fields are filled in, so nothing that runs
    // on activation meets a half-built button. It is switched on as the last step.
    root.GetGameObject().SetActive(false);
    ui::RectTransform::Create("Normal", &root).GetGameObject().AddComponent<ui::CanvasGroup>();
    ui::RectTransform::Create("Highlighted", &root).GetGameObject().AddComponent<ui::CanvasGroup>();
    ui::RectTransform& holder = ui::RectTransform::Create("Ripples", &root);
    auto* b = root.GetGameObject().AddComponent<ButtonManager>();
    b->animationSolution = AnimationSolution::Script;
    b->rippleParent = &holder.GetGameObject();
    b->speed = 0.01f;  // ripples that outlive the run
    // One highlight serves the whole canvas, and only button 0 is tied to it; the other 49 measure
    // the plain fade.
    if (i == 0) {
      b->useHoverEffect = true;
      b->hoverEffect = hover;
    }
    root.GetGameObject().SetActive(true);
    buttons.push_back(b);
  }
  PointerEventData e{};
  // Clicks on buttons 0 to 19 start the ripples before timing. With the slow speed set above,
  // these same ripples stay alive through the loop, which adds none.
  for (int i = 0; i < 20; ++i) {
    buttons[i]->OnPointerEnter(e);
    buttons[i]->OnPointerClick(e);
  }
  // This untimed frame takes the first-time work of the new objects, which would otherwise fall on
  // the first iteration.
  Engine::Get().RunFrame(1.0f / 60.0f);
  int frame = 0;
  for (auto _ : state) {
    // Every button is always in a fade: half enter, half leave, swapping each frame.
    for (int i = 0; i < 50; ++i) {
      // At frame 0 the 25 odd buttons enter and the 25 even ones exit; at frame 1 the roles swap.
      // A button thus gets the opposite event each time, and its fade is turned round before it
      // can settle.
      if ((i + frame) % 2) buttons[i]->OnPointerEnter(e); else buttons[i]->OnPointerExit(e);
    }
    ++frame;
    // The manual clock gets the same 1/60 s as the frame step and must move before the frame runs,
    // or work on real time would see no time pass.
    Time::AdvanceManualRealtime(1.0 / 60.0);
    Engine::Get().RunFrame(1.0f / 60.0f);
  }
  Engine::Get().Reset();
  // The clock mode is process-wide, so it is put back for the benchmarks that run after this one.
  Time::SetManualRealtime(false);
}

// Drives the counter by hand instead of running whole frames. Asking for the text's mesh in each
// iteration puts the mesh work that a new text causes inside the timed part.
void FrameCounterText(benchmark::State& state) {
  Engine::Get().Reset();
  Engine::Get().SetHeadless(true);
  Time::SetManualRealtime(true);
  ui::RectTransform& canvas = ui::RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<ui::Canvas>();
  ui::RectTransform& rt = ui::RectTransform::Create("Fps", &canvas);
  auto* text = rt.GetGameObject().AddComponent<ui::Text>();
  auto* fps = rt.GetGameObject().AddComponent<Varnholt::Strideon::Resources::Scripts::FPSCounter>();
  fps->Text = text;
  // The steps stand for 60, 59, 61 and 30 frames per second and repeat every four iterations. A
  // constant step could leave the shown text unchanged, with little to measure.
  const float dts[] = {1.0f / 60, 1.0f / 59, 1.0f / 61, 1.0f / 30};
  int n = 0;
  for (auto _ : state) {
    Time::BeginFrame(dts[n++ % 4]);
    fps->ClockUpdate();
    benchmark::DoNotOptimize(text->Mesh().CurrentVertCount());
  }
  Engine::Get().Reset();
  Time::SetManualRealtime(false);
}

// Seconds per 1000 vertices, from `vertices` handled per iteration.
void PerThousandVertices(benchmark::State& state, int vertices) {
  // Must be called after the timed loop, when the iteration count is final.
  state.counters["vertices"] = vertices;
  // The rate is thousands of vertices per second, and the invert flag turns it into seconds per
  // thousand. For example, 2000 iterations of 1000 vertices in 0.1 s give 20000 per second, shown
  // as 0.00005 s.
  state.counters["per1000v"] = benchmark::Counter(static_cast<double>(state.iterations()) * vertices / 1000.0,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A label of about 1000 vertices on a canvas.
ui::Text& LongLabel(ui::RectTransform& canvas) {
  ui::RectTransform& rt = ui::RectTransform::Create("Label", &canvas);
  rt.SetSizeDelta({900, 400});
  auto* text = rt.GetGameObject().AddComponent<ui::Text>();
  text->SetFontSize(18);
  // The sentence has 34 characters, 28 of them visible, and is added until 300 is reached: nine
  // times, 306 characters. Its 252 visible ones make 1008 vertices at four a glyph.
  std::string words;
  while (words.size() < 300) words += "Gradients cut text at their keys. ";
  text->SetText(words);
  return *text;
}

// A fresh headless engine and an overlay canvas.
ui::RectTransform& FreshCanvas() {
  // Everything from the scene before goes here, so references taken from an earlier canvas must
  // not be used after this call.
  Engine::Get().Reset();
  Engine::Get().SetHeadless(true);
  ui::RectTransform& canvas = ui::RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<ui::Canvas>();
  return canvas;
}

void GradientSplitOnText(benchmark::State& state) {
  ui::RectTransform& canvas = FreshCanvas();
  ui::Text& text = LongLabel(canvas);
  // The copy is taken before the gradient component is added, so it holds the plain text mesh
  // without the effect.
  const ui::VertexHelper source = text.Mesh();
  auto* g = text.GetGameObject().AddComponent<Varnholt::Strideon::UI::UIGradientComplex>();
  // The three inner colour keys, at 0.25, 0.5 and 0.75, are the places where the colour ramp bends
  // inside the text; alpha stays 1 throughout.
  g->SetEffectGradient(Gradient({{{1, 0, 0}, 0}, {{1, 1, 0}, 0.25f}, {{0, 1, 0}, 0.5f}, {{0, 1, 1}, 0.75f}, {{0, 0, 1}, 1}},
                                {{1, 0}, {1, 1}}));
  ui::VertexHelper vh;
  for (auto _ : state) {
    // ModifyMesh changes the mesh in place, so each pass starts from the plain copy; otherwise the
    // cuts of one pass would be cut again in the next. The time of the copy is included.
    vh = source;
    g->ModifyMesh(vh);
    benchmark::DoNotOptimize(vh.CurrentVertCount());
  }
  PerThousandVertices(state, source.CurrentVertCount());
  // Vertex count once the gradient has cut the glyphs. The time per 1000 vertices is based on the
  // count before the cuts.
  state.counters["after"] = vh.CurrentVertCount();
  Engine::Get().Reset();
}

void LineRebuild(benchmark::State& state, bool quickBezier) {
  ui::RectTransform& canvas = FreshCanvas();
  ui::RectTransform& rt = ui::RectTransform::Create("Line", &canvas);
  auto* line = rt.GetGameObject().AddComponent<Varnholt::Utils::UILineRenderer>();
  std::vector<Vec2> points;
  // Each cubic curve shares its end point with the next, so 20 curves need 20 * 3 + 1 = 61 points.
  const int n = quickBezier ? 61 : 250;  // 20 curves, or a strip of 250 points
  // The points start (0, 0), (8, 35), (16, 50), (24, 10), and the heights repeat every six. No two
  // neighbouring segments have the same slope, so every joint is a real corner.
  for (int i = 0; i < n; ++i) points.push_back({i * 8.0f, (i % 3) * 25.0f + (i % 2) * 10.0f});
  line->SetLineCaps(!quickBezier);
  if (quickBezier) line->BezierMode = Varnholt::Utils::BezierType::Quick;
  line->SetPoints(points);
  int vertices = 0;
  for (auto _ : state) {
    // Without this mark the next Mesh() call could hand back the mesh it already has, and the loop
    // would time a plain read.
    line->SetVerticesDirty();
    vertices = line->Mesh().CurrentVertCount();
    benchmark::DoNotOptimize(vertices);
  }
  // The points never change, so the count from the last iteration holds for all of them.
  PerThousandVertices(state, vertices);
  Engine::Get().Reset();
}
void LineStripCapsBevel(benchmark::State& state) { LineRebuild(state, false); }
void LineQuickBezier(benchmark::State& state) { LineRebuild(state, true); }

void LabelWarp(benchmark::State& state) {
  ui::RectTransform& canvas = FreshCanvas();
  ui::Text& text = LongLabel(canvas);
  // As in the gradient benchmark, the mesh is copied before the effect is attached, and each pass
  // warps a fresh copy so that the bending does not pile up.
  const ui::VertexHelper source = text.Mesh();
  ui::RectTransform& axis = ui::RectTransform::Create("Axis", &canvas);
  axis.SetPosition({0, -200, 0});
  auto* warp = text.GetGameObject().AddComponent<Varnholt::Strideon::UI::TextMeshWarp>();
  warp->WarpAround = &axis;
  warp->Multiplier = 0.5f;
  ui::VertexHelper vh;
  for (auto _ : state) {
    vh = source;
    warp->ModifyMesh(vh);
    benchmark::DoNotOptimize(vh.Vertices().data());
  }
  PerThousandVertices(state, source.CurrentVertCount());
  Engine::Get().Reset();
}

}  // namespace

// The unit applies to the time columns only; the "per1000v" counter stays in seconds.
BENCHMARK(GradientSplitOnText)->Unit(benchmark::kMicrosecond);
BENCHMARK(LineStripCapsBevel)->Unit(benchmark::kMicrosecond);
BENCHMARK(LineQuickBezier)->Unit(benchmark::kMicrosecond);
BENCHMARK(LabelWarp)->Unit(benchmark::kMicrosecond);
BENCHMARK(WidgetButtonsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameCounterText)->Unit(benchmark::kMicrosecond);
