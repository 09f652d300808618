// The desktop at 1280x720 on Mesa's software rasteriser, through the whole frame loop:
// DesktopFrame/0 windowed (wallpaper, windows, the simulation drawn into the player's
// texture), DesktopFrame/1 the same simulation full screen (medians of repetitions);
// DesktopFrameRatio the two views switched back and forth in one run, the windowed frame
// over the full-screen one (the goal: at most 1.3); DatamoshFrame the windowed desktop with
// and without the glitch at entropy 1 in alternation, its time the glitch's own cost and
// "share" that cost over the clean frame (the goal: at most 15 %). Timing the two sides of
// a comparison in alternation keeps the figure when the machine's load drifts.
// SaveStatesStall: the main thread's share of storing the layout and asking for a slot
// save (capture, JSON, the save request), headless.
#include <algorithm>
#include <cstdlib>

#include <benchmark/benchmark.h>

#include "bench/BenchWindow.h"

#include "bench/AlternatingFrames.h"
#include "engine/platform/GraphicsWindow.h"
#include "engine/render/Datamosh.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/Graphics.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Scene.h"
#include "game/core/Clock.h"
#include "game/input/InputControllers.h"
#include "game/modes/GameSceneTransitionManager.h"
#include "game/modes/GameScreenManager.h"
#include "game/modes/WindowStates.h"
#include "game/persistence/SaveSystem.h"

namespace {

using namespace engine;
using Varnholt::Strideon::Gameplay::Managers::GameSceneTransitionManager;
using Varnholt::Strideon::Gameplay::Managers::GameScreenManager;
using Varnholt::Strideon::Gameplay::Managers::WindowStates;
using Varnholt::Strideon::IO::SaveSystem;

// The Game scene entered on a fresh slot with the player window open, windowed or not.
GameScreenManager* EnterDesktop(bool fullScreen) {
  SaveSystem::NewSave("BENCH001");
  WindowStates s = WindowStates::Default();
  s.FullScreen = fullScreen;
  s.Playing = true;
  s.States[1].maximized = false;
  s.States[1].anchorMin = s.States[1].anchorMax = {0.5f, 0.5f};
  s.States[1].anchoredPosition = {150, 60};
  s.States[1].sizeDelta = {700, 460};
  SaveSystem::SetString(WindowStates::kSlotKey, WindowStates::ToText(s));
  SceneManager::LoadScene("Game");
  Engine& eng = Engine::Get();
  for (int i = 0; i < 80; ++i) eng.RunFrame(1.0f / 60);
  GameSceneTransitionManager* transitions = GameSceneTransitionManager::Instance();
  if (!transitions) return nullptr;
  transitions->FadeDuration = 0;
  transitions->StartGameFromMenu(0);
  for (int i = 0; i < 10; ++i) eng.RunFrame(1.0f / 60);
  return FindObjectOfType<GameScreenManager>();
}

bool OpenWindow(benchmark::State& state) {
  if (!bench::OpenBenchWindow(state)) return false;
  RenderSystem::Install();
  return true;
}

void Finish() {
  Engine::Get().Reset();
  Graphics::Reset();
  GameScreenManager::ResetForTests();
  Varnholt::Strideon::Systems::Clock::ResetForTests();
  Varnholt::Strideon::Gameplay::Controls::InputControllers::Reset();
  SaveSystem::DrainAtQuit(std::chrono::seconds(10));
}

// One frame of the loop, drawn to its end.
void Frame() {
  Engine::Get().RunFrame(1.0f / 60);
  if (auto* gl = dynamic_cast<GlRenderer*>(&Graphics::Renderer())) gl->Finish();
}

constexpr int kWarmFrames = 10;

void Frames(benchmark::State& state) {
  for (int warm = 0; warm < kWarmFrames; ++warm) Frame();
  for (auto _ : state) Frame();
}

void DesktopFrame(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  const bool fullScreen = state.range(0) != 0;
  if (GameScreenManager* screen = EnterDesktop(fullScreen); !screen || !screen->Entered()) {
    state.SkipWithError("the desktop did not start");
  } else {
    Frames(state);
    state.SetLabel(fullScreen ? "full screen" : "windowed");
  }
  Finish();
}

void DesktopFrameRatio(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  GameScreenManager* screen = EnterDesktop(false);
  if (!screen || !screen->Entered()) {
    state.SkipWithError("the desktop did not start");
  } else {
    for (int warm = 0; warm < kWarmFrames; ++warm) Frame();
    bench::AlternatingTimes t;
    for (auto _ : state) {
      t = bench::TimeAlternating([&](bool windowed) { screen->SetSimFullscreen(!windowed); }, Frame);
      state.SetIterationTime(t.second / 1000);
    }
    state.counters["fullScreenMs"] = t.first;
    state.counters["windowedMs"] = t.second;
    state.counters["ratio"] = t.ratio;
    state.SetLabel("windowed frame; ratio = windowed / full screen");
  }
  Finish();
}

void DatamoshFrame(benchmark::State& state) {
  if (!OpenWindow(state)) return;
  GameScreenManager* screen = EnterDesktop(false);
  Datamosh* mosh = screen ? screen->Datamosh.Get() : nullptr;
  if (!mosh) {
    state.SkipWithError("the desktop has no glitch");
  } else {
    for (int warm = 0; warm < kWarmFrames; ++warm) Frame();
    auto glitch = [&](bool on) {
      if (!on) {
        mosh->Reset();
        return;
      }
      mosh->SetEntropy(1);
      mosh->Glitch();
    };
    bench::AlternatingTimes t;
    for (auto _ : state) {
      t = bench::TimeAlternating(glitch, Frame);
      state.SetIterationTime(std::max(t.second - t.first, 0.0) / 1000);
    }
    mosh->Reset();
    state.counters["cleanMs"] = t.first;
    state.counters["glitchingMs"] = t.second;
    state.counters["sharePercent"] = 100 * (t.ratio - 1);
    state.SetLabel("the glitch's cost per windowed frame");
  }
  Finish();
}

void SaveStatesStall(benchmark::State& state) {
  Engine& eng = Engine::Get();
  eng.SetHeadless(true);
  RenderSystem::Install();
  GameScreenManager* screen = EnterDesktop(false);
  if (!screen) {
    state.SkipWithError("the desktop did not start");
  } else {
    for (auto _ : state) {
      screen->SaveStates();
      state.PauseTiming();
      // The save's frame end and its worker, outside the measured main-thread share.
      eng.RunFrame(1.0f / 60);
      SaveSystem::DrainAtQuit(std::chrono::seconds(10));
      state.ResumeTiming();
    }
  }
  Finish();
}

}  // namespace

BENCHMARK(DesktopFrame)
    ->Arg(0)
    ->Arg(1)
    ->Iterations(40)
    ->Repetitions(3)
    ->ReportAggregatesOnly(true)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(DesktopFrameRatio)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(DatamoshFrame)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(SaveStatesStall)->Unit(benchmark::kMicrosecond)->Iterations(50);
