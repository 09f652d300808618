// One self-collision pass of the fluid (cache, sort, sweep, apply on the worker pool) over
// two sets: a settled puddle (particles packed in a thin layer, each touching its
// neighbours) and a falling stream (a narrow column, the sweep's hard case: every particle
// lies within reach along x of most others). Arguments: particles, set (0 puddle,
// 1 stream), workers (0: the machine's). "per_particle" is the time per particle per
// pass. SelfCollisionBruteForce examines every later key instead of stopping at the reach.
#include <vector>

#include <benchmark/benchmark.h>

#include "engine/jobs/JobSystem.h"
#include "engine/math/Random.h"
#include "game/puppet/SelfCollisionJobs.h"

namespace {

using engine::Vec3;
using engine::jobs::JobHandle;
using engine::jobs::JobSystem;
using namespace Varnholt::Strideon::Resources::Scripts;

constexpr float kMaxSize = 0.08f;

struct Fluid {
  std::vector<Vec3> position, velocity, start;
  std::vector<float> size, life;
  SelfCollisionBuffers buffers;
  ParticleArrays arrays;

  Fluid(int n, int set) {
    engine::Random r(static_cast<uint64_t>(n * 2 + set));
    position.resize(n);
    velocity.resize(n);
    size.resize(n);
    life.assign(n, 1.0f);
    // The puddle: about 0.9 particles per 6 cm square, two layers deep.
    const float side = std::sqrt(static_cast<float>(n)) * 0.045f;
    for (int i = 0; i < n; ++i) {
      size[i] = r.Range(0.05f, kMaxSize);
      if (set == 0) {
        position[i] = {r.Range(0, side), r.Range(0, 0.08f), r.Range(0, side)};
        velocity[i] = {r.Range(-0.1f, 0.1f), r.Range(-0.3f, 0.0f), r.Range(-0.1f, 0.1f)};
      } else {
        // A 12 cm wide column falling 10 m.
        position[i] = {r.Range(0, 0.12f), r.Range(0, 10.0f), r.Range(0, 0.12f)};
        velocity[i] = {r.Range(-0.5f, 0.5f), r.Range(-12, -8), r.Range(-0.5f, 0.5f)};
      }
    }
    start = position;
    buffers.Allocate(n);
    arrays = {position.data(), velocity.data(), size.data(), life.data(), n, n};
  }
};

void Pass(benchmark::State& state, bool sweep) {
  const int n = static_cast<int>(state.range(0));
  const int set = static_cast<int>(state.range(1));
  const int workers = static_cast<int>(state.range(2));
  JobSystem& jobs = JobSystem::Shared();
  const int want = workers > 0 ? workers : JobSystem::HardwareWorkers();
  if (jobs.WorkerCount() != want) jobs.SetWorkerCount(want);
  // Exactly that many threads: the waiting main thread runs none of the jobs.
  jobs.SetHelpWhileWaiting(false);
  Fluid f(n, set);
  SelfCollisionPass pass(f.buffers, &f.arrays, 0.2f, 1.0f, kMaxSize);
  pass.collision.sweep = sweep;
  const CacheJob& cache = pass.cache;
  const SortJob& sort = pass.sort;
  const CollisionJob& collide = pass.collision;
  const ApplyCollisionsJob& apply = pass.apply;
  for (auto _ : state) {
    state.PauseTiming();
    f.position = f.start;
    state.ResumeTiming();
    JobHandle c = jobs.ScheduleParallel(n, CacheJob::kBatch, [&](int s, int k) { cache.Execute(s, k); });
    JobHandle so = jobs.Schedule([&] { sort.Execute(); }, {c});
    JobHandle co = jobs.ScheduleParallel(n, CollisionJob::kBatch, [&](int s, int k) { collide.Execute(s, k); }, {so});
    JobHandle a = jobs.Schedule([&] { apply.Execute(); }, {co});
    jobs.Complete(a);
  }
  // Time per particle per pass (printed with its unit, e.g. 300ns = 0.3 us).
  state.counters["per_particle"] =
      benchmark::Counter(n, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
  jobs.SetHelpWhileWaiting(true);
  state.SetLabel(std::string(set == 0 ? "puddle" : "stream") + ", " + std::to_string(want) + " workers");
}

void SelfCollision(benchmark::State& state) { Pass(state, true); }
void SelfCollisionBruteForce(benchmark::State& state) { Pass(state, false); }

void Sets(benchmark::internal::Benchmark* b) {
  for (int n : {1024, 4096, 16384, 65536})
    for (int set : {0, 1})
      for (int workers : {1, 8, 0}) b->Args({n, set, workers});
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

// An empty chain: what scheduling four jobs and waiting for them costs, with the waiting
// thread running ready jobs itself (1, as the engine waits) or only sleeping (0).
void JobChainEmpty(benchmark::State& state) {
  JobSystem& jobs = JobSystem::Shared();
  const int want = JobSystem::HardwareWorkers();
  if (jobs.WorkerCount() != want) jobs.SetWorkerCount(want);
  jobs.SetHelpWhileWaiting(state.range(0) != 0);
  for (auto _ : state) {
    JobHandle c = jobs.ScheduleParallel(0, 2048, [](int, int) {});
    JobHandle s = jobs.Schedule([] {}, {c});
    JobHandle co = jobs.ScheduleParallel(0, 1024, [](int, int) {}, {s});
    jobs.Complete(jobs.Schedule([] {}, {co}));
  }
  jobs.SetHelpWhileWaiting(true);
  state.SetLabel(std::to_string(want) + " workers" + (state.range(0) ? ", the waiter helps" : ""));
}

}  // namespace

BENCHMARK(SelfCollision)->Apply(Sets);
BENCHMARK(SelfCollisionBruteForce)->Apply(Sets)->Iterations(2);
BENCHMARK(JobChainEmpty)->Arg(0)->Arg(1)->UseRealTime();
