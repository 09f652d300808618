#pragma once
// The runtime and its frame loop.
//
// One frame, in order:
//   1. systems' BeginFrame (input is polled here), pending asynchronous scene loads
//   2. Start hooks of components enabled since the last frame
//   3. the engine's fixed-rate ticks: FixedUpdate hooks (and a physics step each
//      while the engine's own auto simulation is on)
//   4. Update hooks, then LateUpdate hooks
//   5. routines waiting for a frame, time or condition
//   6. systems' Render
//   7. routines waiting for the end of the frame
//   8. deferred destruction
//   9. systems' EndFrame, then pacing to the target frame rate (real-time runs only)
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ISystem {
 public:
  virtual ~ISystem() = default;
  virtual void BeginFrame() {}
  virtual void Render() {}
  virtual void EndFrame() {}
  virtual void Shutdown() {}
};

class Engine {
 public:
  static Engine& Get();

  // Runs one frame. With `dt` the frame lasts exactly that long (tests, headless
  // runs); without it the wall clock measures it and the loop paces itself.
  void RunFrame(std::optional<float> dt = std::nullopt);
  // Frames until Quit is called or `until` returns true.
  void Run(const std::function<bool()>& until = nullptr);
  void Quit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }
  bool Headless() const { return headless_; }
  void SetHeadless(bool h) { headless_ = h; }

  // Systems are not owned; each is called in the order added.
  void AddSystem(ISystem* s);
  void RemoveSystem(ISystem* s);

  // Destroys every object and scene, stops every routine, drops every system and
  // resets time, physics and the frame counter: a fresh start for tests.
  void Reset();

 private:
  Engine() = default;
  std::vector<ISystem*> systems_;
  bool quit_ = false;
  bool headless_ = false;
  double fixedAccumulator_ = 0;
  double lastFrameEnd_ = -1;
};

}  // namespace engine
