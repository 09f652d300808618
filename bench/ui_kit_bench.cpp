// Desktop windows (each the authored window, a frame, title bar, three buttons and a body
// of 30 more images: 40 graphics) on an overlay canvas at 1280 x 720, headless:
//  - WindowDragEvent / WindowCornerResizeEvent: one drag event on the window or on its
//    bottom-right handle, with the canvas work that follows (layout, walk, dirty meshes).
//  - EightWindowsPopFrame: one frame's steps of eight windows popping in at once, and
//    ...WithCanvas the same with the canvas work of the whole desk (320 graphics walked);
//    "meshRebuilds" counts meshes remade per frame; ...StillFrameWithCanvas is the same
//    desk's frame with nothing popping, for comparison.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/render/RenderSystem.h"
#include "engine/routine/Routine.h"
#include "engine/runtime/Engine.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "game/ui/authoring/WindowAuthoring.h"

namespace {

using namespace engine;
using Varnholt::Strideon::Authoring::DesktopWindow;
namespace UI = Varnholt::Strideon::UI;

struct Desk {
  ui::RectTransform* area = nullptr;
  std::vector<DesktopWindow> windows;
};

Desk Build(int windows) {
  Engine::Get().Reset();
  Engine::Get().SetHeadless(true);
  Desk d;
  auto& root = ui::RectTransform::Create("Canvas");
  root.GetGameObject().AddComponent<ui::Canvas>();
  ui::Canvas::UpdateAll();
  d.area = &ui::RectTransform::Create("WindowArea", &root);
  d.area->Stretch();
  auto& taskbar = ui::RectTransform::Create("Taskbar", &root);
  for (int i = 0; i < windows; ++i) {
    DesktopWindow w = Varnholt::Strideon::Authoring::AddWindow(*d.area, taskbar, "Window " + std::to_string(i),
                                                               {420, 300}, {-300.0f + 80 * i, 40.0f - 20 * i});
    for (int j = 0; j < 30; ++j) {
      auto& cell = ui::RectTransform::Create("Cell", w.body);
      cell.SetAnchors({0, 0}, {0, 0}, false);
      cell.SetAnchoredPosition({10.0f + 13 * (j % 10), 10.0f + 13 * (j / 10)});
      cell.SetSizeDelta({12, 12});
      cell.GetGameObject().AddComponent<ui::Image>()->SetColor({0.3f, 0.5f, 0.8f, 1});
    }
    d.windows.push_back(w);
  }
  ui::Canvas::UpdateAll();
  RenderSystem::BuildScene();  // every mesh made once
  return d;
}

void CanvasWork() {
  ui::LayoutRebuilder::RebuildPending();
  RenderSystem::BuildScene();
}

uint64_t Rebuilds(const Desk& d) {
  uint64_t n = 0;
  for (const DesktopWindow& w : d.windows)
    for (auto* g : w.window->GetGameObject().GetComponentsInChildren<ui::Graphic>(true)) n += g->RebuildCount();
  return n;
}

void WindowDragEvent(benchmark::State& state) {
  Desk d = Build(1);
  auto* dragger = d.windows[0].window->GetGameObject().GetComponent<UI::UIWindowDragger>();
  PointerEventData e;
  e.position = {640, 360};
  dragger->OnBeginDrag(e);
  int n = 0;
  for (auto _ : state) {
    const Vec2 step(n % 40 < 20 ? 3.0f : -3.0f, n % 60 < 30 ? 2.0f : -2.0f);
    ++n;
    e.delta = step;
    e.position += step;
    dragger->OnDrag(e);
    CanvasWork();
  }
  Engine::Get().Reset();
}

void WindowCornerResizeEvent(benchmark::State& state) {
  Desk d = Build(1);
  auto* dragger = d.windows[0].window->GetGameObject().GetComponent<UI::UIWindowDragger>();
  auto* corner = dragger->Border(UI::BorderKind::bottomRight);
  PointerEventData e;
  corner->OnBeginDrag(e);
  int n = 0;
  for (auto _ : state) {
    // Out and back by 2 units a step, the pointer on the corner.
    const float s = n % 40 < 20 ? 2.0f : -2.0f;
    ++n;
    const auto c = d.windows[0].window->WorldCorners();
    e.delta = {s, -s};
    e.position = Vec2(c[3].x, c[3].y) + Vec2(s, -s);
    corner->OnDrag(e);
    CanvasWork();
  }
  state.counters["meshRebuildsPerEvent"] = benchmark::Counter(double(Rebuilds(d)), benchmark::Counter::kAvgIterations);
  Engine::Get().Reset();
}

void EightWindowsPop(benchmark::State& state, bool canvasWork, bool pop = true) {
  Desk d = Build(8);
  const uint64_t before = Rebuilds(d);
  int frame = 0;
  for (auto _ : state) {
    if (pop && frame++ % 30 == 0) {
      state.PauseTiming();
      for (const DesktopWindow& w : d.windows) w.manager->WindowPopIn->PopIn();
      state.ResumeTiming();
    }
    Time::BeginFrame(1.0f / 60);
    RoutineScheduler::RunFramePhase();
    if (canvasWork) CanvasWork();
  }
  state.counters["meshRebuilds"] = benchmark::Counter(double(Rebuilds(d) - before), benchmark::Counter::kAvgIterations);
  Engine::Get().Reset();
}

void EightWindowsPopFrame(benchmark::State& state) { EightWindowsPop(state, false); }
void EightWindowsPopFrameWithCanvas(benchmark::State& state) { EightWindowsPop(state, true); }
void EightWindowsStillFrameWithCanvas(benchmark::State& state) { EightWindowsPop(state, true, false); }

}  // namespace

BENCHMARK(WindowDragEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(WindowCornerResizeEvent)->Unit(benchmark::kMicrosecond);
BENCHMARK(EightWindowsPopFrame)->Unit(benchmark::kMicrosecond);
BENCHMARK(EightWindowsPopFrameWithCanvas)->Unit(benchmark::kMicrosecond);
BENCHMARK(EightWindowsStillFrameWithCanvas)->Unit(benchmark::kMicrosecond);
