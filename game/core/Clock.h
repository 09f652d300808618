#pragma once
// The game loop: one clock per process, on a persistent object named "Clock".
//
// The clock steps the physics world itself (the engine's own automatic simulation is
// switched off when the clock is created) and tells the game about each step and each
// frame through four static events. Once per frame, in the clock's Update hook:
//   - with RunUpdate off nothing happens at all (no event, no step, the balance kept);
//   - a frame is skipped (nothing raised) until the clock has seen one frame with a
//     positive frame time; setting TargetFrameRate starts the wait again;
//   - with AutoSimulatePhysics on and a positive frame time, the frame time is added to
//     a balance and, while the balance is above zero, one fixed step is taken off it and
//     run (OnPrePhysics, the world step with its contacts, OnPostPhysics). Each step is
//     paid for in advance: the remainder is carried as a negative balance;
//   - OnUpdate is raised once, after the frame's steps.
// OnFixedUpdate follows the engine's own fixed-rate ticks while RunUpdate is on.
//
// The frame runs in Update (not LateUpdate): among the other components' updates,
// after the engine's start hooks and fixed ticks and before routines and rendering, so
// what is drawn is the world after this frame's steps, and routines waiting for the
// next frame see them too. The frame time is the engine's scaled, capped DeltaTime;
// the step is its FixedDeltaTime, both read each frame.
//
// Every handler runs inside its own guard: an exception is logged as its message and
// stack trace and the other handlers, the step and the frame go on. The clock runs on
// the main thread only.
#include <exception>

#include "engine/core/Event.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Strideon::Systems {

class Clock : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("Clock")

  // Once per frame, after the frame's physics steps.
  static inline engine::Event<> OnUpdate;
  // Before and after each physics step, with the step length in seconds.
  static inline engine::Event<float> OnPrePhysics;
  static inline engine::Event<float> OnPostPhysics;
  // At each of the engine's own fixed-rate ticks.
  static inline engine::Event<> OnFixedUpdate;

  // Master switch: while off the clock raises nothing and steps nothing.
  static inline bool RunUpdate = true;
  // While off the clock steps nothing but still raises OnUpdate.
  static inline bool AutoSimulatePhysics = true;

  // The clock, created on first call: switches the engine's automatic simulation off
  // and puts a Clock on a new object "Clock" that survives scene loads.
  static Clock* Init();
  // The live clock, or none.
  static Clock* Instance();

  // One complete physics step of `dt` seconds: OnPrePhysics, the world step (whose
  // contact callbacks come inside it), OnPostPhysics. Also for code that steps the
  // world itself while AutoSimulatePhysics is off.
  static void SimulatePhysics(float dt);

  // Starts a routine on the clock's object (it survives scene loads and is not paused
  // by RunUpdate). Without a clock nothing is started and no handle is returned.
  static engine::RoutineHandle StartCoroutineWrap(engine::Routine routine);
  static void StopCoroutineWrap(engine::RoutineHandle handle);

  // The engine's target frame rate. Setting it also makes a live clock skip its next
  // frame with a positive frame time; a rate of 0 or less is ignored.
  static int TargetFrameRate();
  static void SetTargetFrameRate(int fps);

  // The play-state switches set this. The engine's input is processed once per frame
  // in its frame start whatever the value, so the clock never runs input updates of its
  // own; the setter clears that manual flag and the getter returns it (false).
  static bool RunInputUpdate();
  static void SetRunInputUpdate(bool on);

  // The error line of a failed handler: "{message}\n{stack trace}", the trace of the
  // inner cause when the exception carries one.
  static void LogHandlerException(const std::exception& e);

  // False until the clock has seen a frame with a positive frame time; cleared again
  // whenever a target frame rate is set.
  bool Ready = false;
  // Frame time not yet covered by physics steps; normally zero or negative between frames.
  float Accumulator() const { return accumulator_; }

  // Test support only: drops every handler of the four events and puts the flags and
  // the manual-input flag back to their start values (the clock object itself goes
  // with the engine's reset).
  static void ResetForTests();

  void Update() override;
  void FixedUpdate() override;

 private:
  // One frame of the algorithm above, with the frame's time and the fixed step.
  void Step(float frameTime, float fixedStep);

  float accumulator_ = 0.0f;
  static inline bool manualInputUpdate_ = false;
};

}  // namespace Varnholt::Strideon::Systems
