/*
 * Passes closures through one process-wide queue: DispatchAction appends to it, and Update drains
 * it by way of RunPending. Each function that touches the pending list takes the same mutex first.
 */
#include "game/core/MainThreadDispatcher.h"

#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

STRIDEON_COMPONENT(Varnholt::Utils::MainThreadDispatcher, "MainThreadDispatcher");

namespace Varnholt::Utils {
namespace {

struct Queue {
  std::mutex mutex;
  std::vector<MainThreadDispatcher::Action> pending;
};

Queue& Q() {
  static Queue q;
  return q;
}

}  // namespace

void MainThreadDispatcher::DispatchAction(Action action) {
  if (!action) return;
  auto& q = Q();
  std::lock_guard lock(q.mutex);
  q.pending.push_back(std::move(action));
}

void MainThreadDispatcher::RunPending() {
  auto& q = Q();
  // An action that queues itself again runs 16 times in one call; the copy queued by the last pass
  // waits for the next call.
  for (int passes = 0; passes < kMaxPasses; ++passes) {
    std::vector<Action> pass;
    {
      std::lock_guard lock(q.mutex);
      if (q.pending.empty()) return;
      pass.swap(q.pending);
    }
    // Each action has left the queue before it runs, so a nested run (or a second
    // component) never runs it again.
    for (auto& action : pass) engine::GuardedCall(action);
  }
}

std::size_t MainThreadDispatcher::PendingCount() {
  auto& q = Q();
  std::lock_guard lock(q.mutex);
  return q.pending.size();
}

void MainThreadDispatcher::ClearForTests() {
  auto& q = Q();
  // Declared outside the locked block, so the closures are destroyed after the unlock. A
  // destructor that queued work would otherwise lock the mutex twice on one thread.
  std::vector<Action> dropped;
  {
    std::lock_guard lock(q.mutex);
    dropped.swap(q.pending);
  }
}

void MainThreadDispatcher::Update() { RunPending(); }

}  // namespace Varnholt::Utils
