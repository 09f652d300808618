// One input update with the game's load: a keyboard, a mouse, a pad, five enabled
// maps' worth of actions, and a frame's worth of device events.
#include <benchmark/benchmark.h>

#include "engine/input/Input.h"

namespace {

using namespace engine;

// Building and queueing the events is timed along with Update, so the figure covers both.
void BM_InputUpdate(benchmark::State& state) {
  InputSystem& in = InputSystem::Get();
  // The input system is shared and this function runs once per argument or more, so each run
  // starts from a reset one.
  in.Reset();
  Keyboard& kb = in.AddDevice<Keyboard>();
  Mouse& mouse = in.AddDevice<Mouse>();
  Gamepad& pad = in.AddDevice<Gamepad>();
  InputActionMap map("Load");
  const char* keys[] = {"w", "a", "s", "d", "p", "l", "semicolon", "quote", "leftShift", "rightShift"};
  // The ten keys serve twenty actions, so Action3 and Action13 both bind "d"; odd actions are
  // buttons on buttonSouth, even ones values on leftStick.
  for (int i = 0; i < 20; ++i) {
    std::string name = "Action" + std::to_string(i);
    map.AddAction(name, i % 2 ? InputActionType::Button : InputActionType::Value);
    InputBinding b;
    b.action = name;
    b.path = std::string("<Keyboard>/") + keys[i % 10];
    map.AddBinding(b);
    b.path = i % 2 ? "<Gamepad>/buttonSouth" : "<Gamepad>/leftStick";
    map.AddBinding(b);
  }
  map.AddVector2Composite("Action0", "<Keyboard>/w", "<Keyboard>/s", "<Keyboard>/a", "<Keyboard>/d");
  map.Enable();
  const int events = static_cast<int>(state.range(0));
  int frame = 0;
  for (auto _ : state) {
    for (int e = 0; e < events; ++e) {
      DeviceState s = kb.CopyState();
      s[kb[keys[(frame + e) % 10]].Slot()] = Vec2(static_cast<float>((frame + e) % 2), 0.0f);
      in.QueueStateEvent(kb, s);
      DeviceState p = pad.CopyState();
      // The stick's x runs from 0.50 to 0.59 over ten events, then repeats, so neighbouring pad
      // events differ.
      pad.WriteRawStick(p, true, Vec2(0.5f + 0.01f * static_cast<float>(e % 10), 0.0f));
      in.QueueStateEvent(pad, p);
      DeviceState m = mouse.CopyState();
      m[mouse.Delta().Slot()] += Vec2(1.0f, 0.0f);
      in.QueueStateEvent(mouse, m);
    }
    in.Update();
    ++frame;
  }
  // Each round queues one keyboard, one pad and one mouse event: an argument of 10 counts 30 items
  // per update.
  state.SetItemsProcessed(state.iterations() * events * 3);
  map.Disable();
  in.Reset();
}
BENCHMARK(BM_InputUpdate)->Arg(1)->Arg(10)->Arg(100);

}  // namespace
