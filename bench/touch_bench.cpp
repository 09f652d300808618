// The touch controls' cost: a whole frame with three fingers on them, and what the
// last-used-device switch adds to every input event.
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/input/Input.h"
#include "engine/input/InputFrameSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/Transform.h"
#include "engine/serial/SceneFile.h"
#include "engine/time/Time.h"
#include "engine/ui/EventSystem.h"
#include "game/input/TouchControlsToggle.h"

namespace {

using engine::Vec2;

void Finger(engine::Touchscreen& touch, int id, Vec2 p) {
  engine::DeviceState s = touch.CopyState();
  if (touch.WriteMove(s, id, p) < 0) touch.WriteBegin(s, id, p);
  engine::InputSystem::Get().QueueStateEvent(touch, s);
}

// One frame of the engine with the touch controls on screen: a finger on each joystick
// and one on the walk button, the joystick fingers moving every frame. All of the
// frame's work (input, canvas events, joysticks, buttons, layout) is timed; goal 0.2 ms.
void TouchControlsFrame(benchmark::State& state) {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  engine::Time::SetManualRealtime(true);
  engine::InputSystem& in = engine::InputSystem::Get();
  in.Reset();
  engine::InputFrameSystem::Ensure();
  engine::Touchscreen& touch = in.AddDevice<engine::Touchscreen>();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
  engine::GameObject* root = engine::Templates::Instantiate("TouchControls");
  root->GetTransform().Find("Controls")->GetGameObject().SetActive(true);
  Finger(touch, 1, {230, 30});
  Finger(touch, 2, {1050, 30});
  Finger(touch, 3, {640, 140});
  engine::Time::AdvanceManualRealtime(1.0f / 60);
  engine::Engine::Get().RunFrame(1.0f / 60);
  int frame = 0;
  for (auto _ : state) {
    const float wiggle = static_cast<float>(frame++ % 20);
    Finger(touch, 1, {220 + wiggle, 20 + wiggle});
    Finger(touch, 2, {1040 + wiggle, 40 - wiggle});
    engine::Time::AdvanceManualRealtime(1.0f / 60);
    engine::Engine::Get().RunFrame(1.0f / 60);
  }
  state.SetItemsProcessed(state.iterations());
  engine::Engine::Get().Reset();
  in.Reset();
  engine::Time::SetManualRealtime(false);
}
BENCHMARK(TouchControlsFrame)->Unit(benchmark::kMicrosecond);

// An input update of 100 pad states (a stick drifting below the switch's threshold, the
// case that makes it scan the changed controls), with the switch subscribed and without,
// timed in turn in one run. Counter "ratio": with over without; goal at most 1.2.
void TouchToggleEventCost(benchmark::State& state) {
  engine::Engine::Get().Reset();
  engine::Engine::Get().SetHeadless(true);
  engine::InputSystem& in = engine::InputSystem::Get();
  in.Reset();
  engine::Gamepad& pad = in.AddDevice<engine::Gamepad>();
  in.AddDevice<engine::Keyboard>();
  in.AddDevice<engine::Touchscreen>();
  auto* toggle = engine::GameObject::Create("Toggle")->AddComponent<Varnholt::Strideon::Gameplay::Controls::TouchControlsToggle>();
  using Toggle = Varnholt::Strideon::Gameplay::Controls::TouchControlsToggle;
  auto update = [&](int frame) {
    for (int e = 0; e < 100; ++e) {
      engine::DeviceState s = pad.CopyState();
      s[pad["leftTrigger"].Slot()] = Vec2(0.001f * static_cast<float>((frame + e) % 9), 0.0f);
      in.QueueStateEvent(pad, s);
    }
    const auto t0 = std::chrono::steady_clock::now();
    in.Update();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
  };
  double with = 0, without = 0;
  int frame = 0;
  for (auto _ : state) {
    with += update(frame++);
    in.onEvent.Remove(toggle, &Toggle::OnInputEvent);
    without += update(frame++);
    in.onEvent.Add(toggle, &Toggle::OnInputEvent);
  }
  state.counters["with_us"] = benchmark::Counter(with * 1e6 / static_cast<double>(state.iterations()));
  state.counters["without_us"] = benchmark::Counter(without * 1e6 / static_cast<double>(state.iterations()));
  state.counters["ratio"] = benchmark::Counter(without > 0 ? with / without : 0);
  engine::Engine::Get().Reset();
  in.Reset();
}
BENCHMARK(TouchToggleEventCost)->Unit(benchmark::kMicrosecond);

}  // namespace
