// The game core's per-frame costs: one raise of a clock event and one dispatcher run.
#include <benchmark/benchmark.h>

#include <vector>

#include "game/core/Clock.h"
#include "game/core/MainThreadDispatcher.h"

using Varnholt::Strideon::Systems::Clock;
using Varnholt::Utils::MainThreadDispatcher;

namespace {

struct Counter {
  int calls = 0;
  void On(float) { ++calls; }
};

// One raise of OnPrePhysics with N subscribed member handlers.
void BM_ClockRaise(benchmark::State& state) {
  Clock::ResetForTests();
  std::vector<Counter> counters(static_cast<size_t>(state.range(0)));
  for (auto& c : counters) Clock::OnPrePhysics.Add(&c, &Counter::On);
  for (auto _ : state) Clock::OnPrePhysics.Raise(0.02f);
  state.SetItemsProcessed(state.iterations() * state.range(0));
  Clock::ResetForTests();
}
BENCHMARK(BM_ClockRaise)->Arg(10)->Arg(100)->Arg(1000);

// The per-frame cost of a run that finds the queue empty.
void BM_DispatcherRunEmpty(benchmark::State& state) {
  MainThreadDispatcher::ClearForTests();
  for (auto _ : state) MainThreadDispatcher::RunPending();
}
BENCHMARK(BM_DispatcherRunEmpty);

// Queueing N actions and one run that executes them (timed together: pausing the
// timer around the queueing costs more than a small run).
void BM_DispatcherQueueAndRun(benchmark::State& state) {
  MainThreadDispatcher::ClearForTests();
  int calls = 0;
  const auto n = state.range(0);
  for (auto _ : state) {
    for (int64_t i = 0; i < n; ++i) MainThreadDispatcher::DispatchAction([&calls] { ++calls; });
    MainThreadDispatcher::RunPending();
  }
  benchmark::DoNotOptimize(calls);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_DispatcherQueueAndRun)->Arg(1)->Arg(100);

}  // namespace
