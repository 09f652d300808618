#pragma once
// Hands work to the main thread.
//
// Worker threads must not touch scene objects; they queue their completions with
// DispatchAction, and every live MainThreadDispatcher component runs the shared queue
// once per frame, in its Update hook. The queue is static: it lives for the process and
// survives scene loads (actions queued while no component is alive wait for one).
//
// A run takes the whole queue as one pass and runs it in order, each action inside its
// own guard (an exception is logged as "{message}\n{stack trace}" and the rest go on;
// nothing is retried). Actions queued while a pass runs - by the running actions or by
// worker threads - form a further pass of the same run, so a nested dispatch still runs
// in the same frame. A run makes at most kMaxPasses passes: an action that queues itself
// again ("retry next frame") leaves the rest for the next run instead of holding the frame.
//
// The lock is held only to append or to take the queue, never while an action runs.
#include <cstddef>
#include <functional>

#include "engine/scene/Component.h"
#include "engine/serial/ComponentRegistry.h"

namespace Varnholt::Utils {

class MainThreadDispatcher : public engine::Component {
 public:
  STRIDEON_COMPONENT_TYPE("MainThreadDispatcher")
  using Action = std::function<void()>;

  // Any thread. Appends `action` and returns at once; it never runs inside this call,
  // also not on the main thread. An empty action is ignored.
  static void DispatchAction(Action action);

  // Passes of one run: the queue as it stood, then what the running actions queued.
  static constexpr int kMaxPasses = 16;

  // Main thread: runs the queue until it is empty or kMaxPasses passes have run (what
  // each component does per frame).
  static void RunPending();
  // Actions waiting in the queue.
  static std::size_t PendingCount();

  // Test support only: drops every queued action without running it.
  static void ClearForTests();

  void Update() override;
};

}  // namespace Varnholt::Utils
