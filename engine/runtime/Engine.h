#pragma once
// The runtime and its frame loop, above every system it runs.
//
// One frame, in order:
//   1. systems' BeginFrame (input is polled here), pending asynchronous scene loads
//   2. Start hooks of components enabled since the last frame
//   3. the engine's fixed-rate ticks: FixedUpdate hooks (and a physics step each
//      while the engine's own auto simulation is on)
//   4. Update hooks, then LateUpdate hooks
//   5. particle systems' emission and update jobs (engine/particles), then routines
//      waiting for a frame, time or condition; every particle job is completed here
//   6. systems' Render
//   7. routines waiting for the end of the frame
//   8. deferred destruction
//   9. systems' EndFrame, then pacing to the target frame rate (real-time runs only)
//
// The layers below register their systems, read the headless switch and ask to
// quit through engine/core/Runtime.h; this class offers the same for callers above.
#include <functional>
#include <optional>

#include "engine/core/Runtime.h"

namespace engine {

class Engine {
 public:
  static Engine& Get();

  // Runs one frame. With `dt` the frame lasts exactly that long (tests, headless
  // runs); without it the wall clock measures it and the loop paces itself.
  void RunFrame(std::optional<float> dt = std::nullopt);
  // Frames until Quit is called or `until` returns true.
  void Run(const std::function<bool()>& until = nullptr);
  void Quit() { Runtime::Quit(); }
  bool QuitRequested() const { return Runtime::QuitRequested(); }
  bool Headless() const { return Runtime::Headless(); }
  void SetHeadless(bool h) { Runtime::SetHeadless(h); }

  // Systems are not owned; each is called in the order added.
  void AddSystem(ISystem* s) { Runtime::AddSystem(s); }
  void RemoveSystem(ISystem* s) { Runtime::RemoveSystem(s); }

  // Destroys every object and scene, stops every routine, drops every system and
  // resets time, physics and the frame counter: a fresh start for tests.
  void Reset();

 private:
  Engine() = default;
  double fixedAccumulator_ = 0;
  double lastFrameEnd_ = -1;
};

}  // namespace engine
