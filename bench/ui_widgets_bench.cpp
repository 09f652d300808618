// Widget buttons: one frame of 50 buttons cross-fading with 20 live ripples and a hover
// highlight; the frame counter's text update.
#include <benchmark/benchmark.h>

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/time/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/widgets/ButtonManager.h"
#include "game/ui/widgets/FPSCounter.h"
#include "game/ui/widgets/HoverEffect.h"

namespace {

using namespace engine;
using Varnholt::Strideon::UI::AnimationSolution;
using Varnholt::Strideon::UI::ButtonManager;
using Varnholt::Strideon::UI::HoverEffect;

void WidgetButtonsFrame(benchmark::State& state) {
  Engine::Get().Reset();
  Engine::Get().SetHeadless(true);
  Time::SetManualRealtime(true);
  ui::RectTransform& canvas = ui::RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<ui::Canvas>();
  std::vector<ButtonManager*> buttons;
  ui::RectTransform& he = ui::RectTransform::Create("Hover", &canvas);
  auto* hover = he.GetGameObject().AddComponent<HoverEffect>();
  hover->targetImage = he.GetGameObject().AddComponent<ui::Image>();
  for (int i = 0; i < 50; ++i) {
    ui::RectTransform& root = ui::RectTransform::Create("Button", &canvas);
    root.GetGameObject().SetActive(false);
    ui::RectTransform::Create("Normal", &root).GetGameObject().AddComponent<ui::CanvasGroup>();
    ui::RectTransform::Create("Highlighted", &root).GetGameObject().AddComponent<ui::CanvasGroup>();
    ui::RectTransform& holder = ui::RectTransform::Create("Ripples", &root);
    auto* b = root.GetGameObject().AddComponent<ButtonManager>();
    b->animationSolution = AnimationSolution::Script;
    b->rippleParent = &holder.GetGameObject();
    b->speed = 0.01f;  // ripples that outlive the run
    if (i == 0) {
      b->useHoverEffect = true;
      b->hoverEffect = hover;
    }
    root.GetGameObject().SetActive(true);
    buttons.push_back(b);
  }
  PointerEventData e{};
  for (int i = 0; i < 20; ++i) {
    buttons[i]->OnPointerEnter(e);
    buttons[i]->OnPointerClick(e);
  }
  Engine::Get().RunFrame(1.0f / 60.0f);
  int frame = 0;
  for (auto _ : state) {
    // Every button is always in a fade: half enter, half leave, swapping each frame.
    for (int i = 0; i < 50; ++i) {
      if ((i + frame) % 2) buttons[i]->OnPointerEnter(e); else buttons[i]->OnPointerExit(e);
    }
    ++frame;
    Time::AdvanceManualRealtime(1.0 / 60.0);
    Engine::Get().RunFrame(1.0f / 60.0f);
  }
  Engine::Get().Reset();
  Time::SetManualRealtime(false);
}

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

}  // namespace

BENCHMARK(WidgetButtonsFrame)->Unit(benchmark::kMillisecond);
BENCHMARK(FrameCounterText)->Unit(benchmark::kMicrosecond);
