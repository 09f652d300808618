// The UI canvas with 500 widgets (100 cards, each a vertical layout group with
// an image, a label and a button of an image and a label) at 1280 x 720:
//  - CanvasRebuildOneWidget: one label's text changed, the work that follows
//    (its layout rebuilt and its mesh remade).
//  - CanvasDraw: a frame with nothing changed: the canvas walked and batched,
//    drawn by Mesa's software rasteriser, presented (with variants that show where
//    the time goes: no canvas, one sample a pixel, full-screen quads). Its counter
//    "canvasMs" is the canvas's own share of the frame: frames with the canvas on and
//    off timed in alternation, the difference of their medians (what a frame costs
//    without any canvas, the camera's clear and the present, is CanvasDrawNoCanvas).
//  - CanvasRaycast: one pointer's raycast into the walked canvas.
//  - GlyphAtlasBuild: every printable Latin-1 glyph of DejaVu Sans rasterized
//    and packed at 14 and 28 px, per glyph.
#include <benchmark/benchmark.h>

#include "bench/BenchWindow.h"

#include "bench/AlternatingFrames.h"
#include <algorithm>
#include <cstdlib>
#include <string>

#include "engine/platform/GraphicsWindow.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/serial/Assets.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Text.h"

namespace {

using namespace engine;
using UiImage = engine::ui::Image;

struct Widgets {
  GameObject* canvas = nullptr;
  std::vector<ui::Text*> labels;
};

Widgets Build() {
  Widgets w;
  auto& root = ui::RectTransform::Create("Canvas");
  w.canvas = &root.GetGameObject();
  root.GetGameObject().AddComponent<ui::Canvas>();
  ui::Canvas::UpdateAll();
  auto& grid = ui::RectTransform::Create("Grid", &root);
  grid.Stretch();
  auto* g = grid.GetGameObject().AddComponent<ui::GridLayoutGroup>();
  g->CellSize = {120, 64};
  g->Spacing = {4, 4};
  for (int i = 0; i < 100; ++i) {
    auto& card = ui::RectTransform::Create("Card", &grid);
    card.GetGameObject().AddComponent<UiImage>()->SetColor({0.2f, 0.2f, 0.3f, 1});
    auto* col = card.GetGameObject().AddComponent<ui::VerticalLayoutGroup>();
    col->ChildForceExpandHeight = true;
    auto& icon = ui::RectTransform::Create("Icon", &card);
    icon.GetGameObject().AddComponent<UiImage>()->SetColor({0.9f, 0.5f, 0.2f, 1});
    auto& label = ui::RectTransform::Create("Label", &card);
    auto* text = label.GetGameObject().AddComponent<ui::Text>();
    text->SetText("Card " + std::to_string(i));
    w.labels.push_back(text);
    auto& button = ui::RectTransform::Create("Button", &card);
    button.GetGameObject().AddComponent<UiImage>()->SetColor({0.3f, 0.5f, 0.9f, 1});
    button.GetGameObject().AddComponent<ui::Button>();
    auto& caption = ui::RectTransform::Create("Caption", &button);
    caption.Stretch();
    caption.GetGameObject().AddComponent<ui::Text>()->SetText("Press");
  }
  ui::Canvas::UpdateAll();
  return w;
}

void Headless() {
  Engine::Get().Reset();
  Engine::Get().SetHeadless(true);
}

void CanvasRebuildOneWidget(benchmark::State& state) {
  Headless();
  Widgets w = Build();
  RenderSystem::BuildScene();  // every mesh made once
  int n = 0;
  for (auto _ : state) {
    ui::Text* label = w.labels[n % w.labels.size()];
    label->SetText("Card " + std::to_string(n));
    ++n;
    ui::LayoutRebuilder::RebuildPending();
    benchmark::DoNotOptimize(label->Mesh().CurrentVertCount());
  }
  Engine::Get().Reset();
}

void CanvasRaycast(benchmark::State& state) {
  Headless();
  Build();
  ui::GraphicRaycaster raycaster;
  raycaster.Refresh();
  std::vector<RaycastResult> hits;
  int n = 0;
  for (auto _ : state) {
    const Vec2 p(float((n * 37) % 1280), float((n * 53) % 720));
    ++n;
    raycaster.RaycastAll(p, hits);
    benchmark::DoNotOptimize(hits.size());
  }
  Engine::Get().Reset();
}

// What a frame draws besides the camera's clear.
enum class Content { Nothing, Widgets, FullScreenQuads };

// `quads` images over the whole screen, each half transparent (fill and blending alone).
void BuildFullScreenQuads(int quads) {
  auto& root = ui::RectTransform::Create("Canvas");
  root.GetGameObject().AddComponent<ui::Canvas>();
  for (int i = 0; i < quads; ++i) {
    auto& quad = ui::RectTransform::Create("Quad", &root);
    quad.Stretch();
    quad.GetGameObject().AddComponent<UiImage>()->SetColor({0.2f, 0.4f, 0.8f, 0.5f});
  }
  ui::Canvas::UpdateAll();
}

void DrawFrames(benchmark::State& state, Content content, int samples, int quads = 0) {
  Engine::Get().Reset();
  if (!bench::OpenBenchWindow(state)) return;
  {
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->ClearFlags = ClearMode::SolidColor;
    Widgets widgets;
    if (content == Content::Widgets) widgets = Build();
    if (content == Content::FullScreenQuads) BuildFullScreenQuads(quads);
    Graphics::Renderer().settings.antiAliasing = samples;
    auto* gl = dynamic_cast<GlRenderer*>(&Graphics::Renderer());
    for (int warm = 0; warm < 10; ++warm) RenderSystem::Instance().Render();
    if (gl) gl->Finish();
    for (auto _ : state) {
      RenderSystem::Instance().Render();
      if (gl) gl->Finish();
    }
    state.counters["draws"] = Graphics::Renderer().Stats().drawCalls;
    if (widgets.canvas) {
      const bench::AlternatingTimes t = bench::TimeAlternating(
          [&](bool on) { widgets.canvas->SetActive(on); },
          [&] {
            RenderSystem::Instance().Render();
            if (gl) gl->Finish();
          });
      state.counters["canvasMs"] = std::max(t.second - t.first, 0.0);
    }
  }
  Engine::Get().Reset();
  Graphics::Reset();
}

// The goal: the 500 widgets on the multisampled screen buffer, as the game draws them.
void CanvasDraw(benchmark::State& state) { DrawFrames(state, Content::Widgets, 4); }
// Where a frame's time goes: the camera's clear, the resolve and the present alone;
// the same without multisampling; and N half-transparent quads over the whole screen
// (fill and blending), with 4 samples and with 1.
void CanvasDrawNoCanvas(benchmark::State& state) { DrawFrames(state, Content::Nothing, 4); }
void CanvasDrawSingleSample(benchmark::State& state) { DrawFrames(state, Content::Widgets, 1); }
void CanvasDrawNoCanvasSingleSample(benchmark::State& state) { DrawFrames(state, Content::Nothing, 1); }
void CanvasDrawFullScreenQuads(benchmark::State& state) {
  DrawFrames(state, Content::FullScreenQuads, int(state.range(1)), int(state.range(0)));
}

void GlyphAtlasBuild(benchmark::State& state) {
  std::string latin1;
  for (int c = 0x20; c < 0x7f; ++c) latin1 += static_cast<char>(c);
  for (int c = 0xa0; c <= 0xff; ++c) {
    latin1 += static_cast<char>(0xc0 | (c >> 6));
    latin1 += static_cast<char>(0x80 | (c & 0x3f));
  }
  const std::string path = Assets::Path(ui::Text::kDefaultFont);
  size_t glyphs = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto font = Font::Load(path);  // a fresh face: nothing rasterized yet
    state.ResumeTiming();
    glyphs = 0;
    for (int px : {14, 28}) {
      ui::GlyphAtlas& atlas = *font->Atlas(px);
      for (const auto& g : font->Shape(latin1, px)) {
        benchmark::DoNotOptimize(atlas.Get(g.glyph).page);
        ++glyphs;
      }
      atlas.Flush();
    }
  }
  state.counters["glyphs"] = static_cast<double>(glyphs);
  state.counters["perGlyph"] =
      benchmark::Counter(static_cast<double>(glyphs), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

BENCHMARK(CanvasRebuildOneWidget)->Unit(benchmark::kMicrosecond);
BENCHMARK(CanvasRaycast)->Unit(benchmark::kMicrosecond);
// Wall time of whole frames, each finished on the GPU and presented, the median of five runs;
// the CPU column is the whole process's (the software rasteriser's threads included).
BENCHMARK(CanvasDraw)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(CanvasDrawNoCanvas)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);
BENCHMARK(CanvasDrawSingleSample)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CanvasDrawNoCanvasSingleSample)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(CanvasDrawFullScreenQuads)
    ->ArgNames({"quads", "samples"})
    ->Args({4, 4})
    ->Args({4, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(GlyphAtlasBuild)->Unit(benchmark::kMillisecond);

}  // namespace
