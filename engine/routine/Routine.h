#pragma once
// Routines that run across frames, as C++20 coroutines.
//
//   Routine Blink(Light* l) {
//     for (;;) { l->Toggle(); co_await WaitSeconds{0.5f}; }
//   }
//   auto h = component->StartRoutine(Blink(light));
//
// A routine runs its first part at once when started, then resumes according to
// what it awaits: WaitFrame (the next frame), WaitEndOfFrame (after this frame's
// rendering), WaitSeconds (game time, scaled), WaitRealSeconds (unscaled),
// WaitUntil / WaitWhile (a condition checked once per frame), or another Routine
// (runs it to completion first). It ends when its host is destroyed, and at once when
// the host's object goes inactive (its own switch or a parent's); a component that is
// only disabled keeps its routines.
#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace engine {

struct WaitFrame {};
struct WaitEndOfFrame {};
struct WaitSeconds {
  float seconds;
};
struct WaitRealSeconds {
  float seconds;
};
struct WaitUntil {
  std::function<bool()> condition;
};
struct WaitWhile {
  std::function<bool()> condition;
};

enum class WaitKind { None, Frame, EndOfFrame, GameTime, RealTime, Until, Child };

class Routine {
 public:
  struct promise_type;
  using Handle = std::coroutine_handle<promise_type>;

  struct promise_type {
    WaitKind wait = WaitKind::None;
    double until = 0;          // time for GameTime / RealTime waits
    int64_t frame = 0;         // frame in which the wait began
    std::function<bool()> condition;  // WaitUntil (true resumes)
    Handle child;              // awaited routine, while it runs
    std::exception_ptr error;

    Routine get_return_object() { return Routine(Handle::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    std::suspend_always await_transform(WaitFrame);
    std::suspend_always await_transform(WaitEndOfFrame);
    std::suspend_always await_transform(WaitSeconds w);
    std::suspend_always await_transform(WaitRealSeconds w);
    std::suspend_always await_transform(WaitUntil w);
    std::suspend_always await_transform(WaitWhile w);
    struct ChildAwaiter {
      Handle child;
      bool await_ready() const noexcept { return !child || child.done(); }
      bool await_suspend(Handle parent);
      void await_resume();
    };
    ChildAwaiter await_transform(Routine r);
  };

  Routine() = default;
  explicit Routine(Handle h) : h_(h) {}
  Routine(Routine&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (h_) h_.destroy();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() {
    if (h_) h_.destroy();
  }
  Handle Release() { return std::exchange(h_, {}); }
  explicit operator bool() const { return static_cast<bool>(h_); }

 private:
  Handle h_;
};

// Identifies a started routine; 0 is no routine.
struct RoutineHandle {
  uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

class Object;

// Runs every started routine. Owned by the engine runtime.
class RoutineScheduler {
 public:
  // Starts `r` on `host` and runs its first part now. Returns no handle when the
  // routine finished in its first part or the host is gone.
  static RoutineHandle Start(Object* host, Routine r);
  // The same, under a name: StopNamed ends every running instance started on `host`
  // under that name.
  static RoutineHandle Start(Object* host, Routine r, const char* name);
  static void StopNamed(const Object* host, const char* name);
  static int CountNamed(const Object* host, const char* name);
  static void Stop(RoutineHandle h);
  static void StopAll(const Object* host);
  static bool IsRunning(RoutineHandle h);
  // Frame phases: after the updates, and after rendering.
  static void RunFramePhase();
  static void RunEndOfFramePhase();
  static int Count();
  static void Clear();
};

}  // namespace engine
