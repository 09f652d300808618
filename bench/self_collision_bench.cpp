// One self-collision pass of the fluid (cache, sort, sweep, apply on the worker pool) over
// two sets: a settled puddle (particles packed in a thin layer, each touching its
// neighbours) and a falling stream (a narrow column, the sweep's hard case: every particle
// lies within reach along x of most others). Arguments: particles, set (0 puddle,
// 1 stream), workers (0: the machine's). "per_particle" is the time per particle per
// pass; each pass finds the particles a frame of motion away from where the last one
// found them. SelfCollision finds the pairs through the grid where it pays,
// SelfCollisionPlainSweep reads every key within reach along x, SelfCollisionBruteForce
// examines every later key instead of stopping at the reach.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <string>
#include <thread>
#include <ctime>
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
  std::vector<Vec3> position, velocity, start, next;
  int passes = 0;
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
    next = position;
    for (int i = 0; i < n; ++i) next[i] += velocity[i] * (1.0f / 60);
    buffers.Allocate(n);
    arrays = {position.data(), velocity.data(), size.data(), life.data(), n, n};
  }

  // Before a pass: the set as it was, or a frame of motion further, in turn, so that each
  // pass finds the particles a frame away from where the last one left them in order.
  void Reset() { position = (passes++ % 2 == 0) ? start : next; }
};

enum class Search { Sweep, PlainSweep, BruteForce };

// The shared pool with `workers` threads (0: the machine's), and exactly that many: the
// waiting main thread runs none of the jobs. Returns the count.
int UsePool(int workers) {
  JobSystem& jobs = JobSystem::Shared();
  const int want = workers > 0 ? workers : JobSystem::HardwareWorkers();
  if (jobs.WorkerCount() != want) jobs.SetWorkerCount(want);
  jobs.SetHelpWhileWaiting(false);
  return want;
}

void Pass(benchmark::State& state, Search search) {
  const int n = static_cast<int>(state.range(0));
  const int set = static_cast<int>(state.range(1));
  const int want = UsePool(static_cast<int>(state.range(2)));
  JobSystem& jobs = JobSystem::Shared();
  Fluid f(n, set);
  SelfCollisionPass pass(f.buffers, &f.arrays, 0.2f, 1.0f, kMaxSize);
  pass.collision.sweep = search != Search::BruteForce;
  pass.sort.useGrid = search == Search::Sweep;
  const CacheJob& cache = pass.cache;
  const SortJob& sort = pass.sort;
  const CollisionJob& collide = pass.collision;
  const ApplyCollisionsJob& apply = pass.apply;
  for (auto _ : state) {
    state.PauseTiming();
    f.Reset();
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

void SelfCollision(benchmark::State& state) { Pass(state, Search::Sweep); }
void SelfCollisionPlainSweep(benchmark::State& state) { Pass(state, Search::PlainSweep); }
void SelfCollisionBruteForce(benchmark::State& state) { Pass(state, Search::BruteForce); }

double ThreadMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The chain's own limit on scaling, whatever else the machine runs: every task of a pass
// runs on this thread and is timed by the thread's CPU clock, then the tasks are laid
// out in order over 8 and over all workers as the pool hands them out (a job's batches
// to whichever worker is free first, each job after the one before). Counters: the
// whole work, that layout's span on 8 and on all workers, the span per particle, the two
// single jobs' time and the heaviest collision batch's.
void SelfCollisionSpan(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int set = static_cast<int>(state.range(1));
  Fluid f(n, set);
  SelfCollisionPass pass(f.buffers, &f.arrays, 0.2f, 1.0f, kMaxSize);
  std::vector<std::vector<double>> phases(4);
  double work = 0, span8 = 0, spanAll = 0, single = 0, heaviest = 0;
  const auto span = [&](int workers) {
    double total = 0;
    for (const auto& tasks : phases) {
      std::vector<double> free(static_cast<size_t>(workers), 0);
      for (double t : tasks) *std::min_element(free.begin(), free.end()) += t;
      total += *std::max_element(free.begin(), free.end());
    }
    return total;
  };
  for (auto _ : state) {
    state.PauseTiming();
    f.Reset();
    state.ResumeTiming();
    for (auto& p : phases) p.clear();
    const auto timed = [&](int phase, const auto& fn) {
      const double t0 = ThreadMs();
      fn();
      phases[static_cast<size_t>(phase)].push_back(ThreadMs() - t0);
    };
    for (int s = 0; s < n; s += CacheJob::kBatch) timed(0, [&] { pass.cache.Execute(s, CacheJob::kBatch); });
    timed(1, [&] { pass.sort.Execute(); });
    for (int s = 0; s < n; s += CollisionJob::kBatch) timed(2, [&] { pass.collision.Execute(s, CollisionJob::kBatch); });
    timed(3, [&] { pass.apply.Execute(); });
    for (const auto& tasks : phases)
      for (double t : tasks) work += t;
    single += phases[1][0] + phases[3][0];
    heaviest += *std::max_element(phases[2].begin(), phases[2].end());
    span8 += span(8);
    spanAll += span(JobSystem::HardwareWorkers());
  }
  const double passes = static_cast<double>(state.iterations());
  state.counters["work_ms"] = work / passes;
  state.counters["span8_ms"] = span8 / passes;
  state.counters["spanAll_ms"] = spanAll / passes;
  state.counters["speedup8"] = work / span8;
  state.counters["sort_apply_ms"] = single / passes;           // the two single jobs
  state.counters["heaviest_batch_ms"] = heaviest / passes;     // of the collision job
  state.counters["all_us_per_particle"] = spanAll / passes * 1e3 / n;
  state.SetLabel(std::string(set == 0 ? "puddle" : "stream") + ", all = " + std::to_string(JobSystem::HardwareWorkers()) +
                 " workers");
}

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
BENCHMARK(SelfCollisionPlainSweep)->Apply(Sets);
BENCHMARK(SelfCollisionSpan)->ArgsProduct({{1024, 4096, 16384, 65536}, {0, 1}})->Unit(benchmark::kMillisecond);
BENCHMARK(SelfCollisionBruteForce)->Apply(Sets)->Iterations(2);
BENCHMARK(JobChainEmpty)->Arg(0)->Arg(1)->UseRealTime();

namespace {
// A single job of 0.3 ms that releases a parallel job of 8 short batches (a sort between
// two parallel passes): the time from scheduling to done, beyond the work itself, is
// what waking the workers for the batches costs. 8 workers, the waiter only sleeps.
void JobChainSingleToParallel(benchmark::State& state) {
  JobSystem& jobs = JobSystem::Shared();
  if (jobs.WorkerCount() != 8) jobs.SetWorkerCount(8);
  jobs.SetHelpWhileWaiting(false);
  const auto busy = [](double us) {
    const double t0 = ThreadMs();
    while ((ThreadMs() - t0) * 1e3 < us) {
    }
  };
  for (auto _ : state) {
    JobHandle single = jobs.Schedule([&] { busy(300); });
    jobs.Complete(jobs.ScheduleParallel(8, 1, [&](int, int) { busy(50); }, {single}));
  }
  jobs.SetHelpWhileWaiting(true);
}
}  // namespace
BENCHMARK(JobChainSingleToParallel)->UseRealTime()->Unit(benchmark::kMicrosecond);

namespace {
// Where one pass's wall time goes on the pool: every task is stamped with its thread and
// its start and end, and the counters give, per pass, the wake from scheduling to the
// first cache batch, each job's span and the gaps between them (a gap ends when the next
// job's first task starts; "collide_all_awake" when the last of the threads that ran
// collision batches started its first), the collision batches' own time spread evenly
// over the threads that ran them (wall "collide_even", thread CPU "collide_cpu_even"), the
// two single jobs' thread CPU ("sort_cpu", "apply_cpu"),
// and the wait of the main thread from the apply's end to its return. Arguments as
// SelfCollision's.
void SelfCollisionTimeline(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int set = static_cast<int>(state.range(1));
  const int want = UsePool(static_cast<int>(state.range(2)));
  JobSystem& jobs = JobSystem::Shared();
  Fluid f(n, set);
  SelfCollisionPass pass(f.buffers, &f.arrays, 0.2f, 1.0f, kMaxSize);
  struct Stamp {
    int phase = 0;
    std::thread::id thread;
    double t0 = 0, t1 = 0, cpu = 0;
  };
  std::vector<Stamp> stamps(static_cast<size_t>(n / 256 + 16));
  std::atomic<int> used{0};
  const auto now = [] {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
  };
  const auto timed = [&](int phase, const auto& fn) {
    const double c0 = ThreadMs();
    Stamp s{phase, std::this_thread::get_id(), now(), 0, 0};
    fn();
    s.t1 = now();
    s.cpu = ThreadMs() - c0;
    stamps[static_cast<size_t>(used.fetch_add(1))] = s;
  };
  std::map<std::string, double> sums;
  for (auto _ : state) {
    state.PauseTiming();
    f.Reset();
    used = 0;
    state.ResumeTiming();
    const double begin = now();
    JobHandle c =
        jobs.ScheduleParallel(n, CacheJob::kBatch, [&](int s, int k) { timed(0, [&] { pass.cache.Execute(s, k); }); });
    JobHandle so = jobs.Schedule([&] { timed(1, [&] { pass.sort.Execute(); }); }, {c});
    JobHandle co = jobs.ScheduleParallel(
        n, CollisionJob::kBatch, [&](int s, int k) { timed(2, [&] { pass.collision.Execute(s, k); }); }, {so});
    JobHandle a = jobs.Schedule([&] { timed(3, [&] { pass.apply.Execute(); }); }, {co});
    jobs.Complete(a);
    const double end = now();
    double first[4], last[4], busy2 = 0, cpu2 = 0, cpu1 = 0, cpu3 = 0;
    std::fill(first, first + 4, 1e300);
    std::fill(last, last + 4, -1e300);
    std::map<std::thread::id, double> firstOn;
    for (int k = 0; k < used.load(); ++k) {
      const Stamp& s = stamps[static_cast<size_t>(k)];
      first[s.phase] = std::min(first[s.phase], s.t0);
      last[s.phase] = std::max(last[s.phase], s.t1);
      if (s.phase == 1) cpu1 += s.cpu;
      if (s.phase == 3) cpu3 += s.cpu;
      if (s.phase == 2) {
        busy2 += s.t1 - s.t0;
        cpu2 += s.cpu;
        auto [it, fresh] = firstOn.try_emplace(s.thread, s.t0);
        if (!fresh) it->second = std::min(it->second, s.t0);
      }
    }
    double awake = first[2];
    for (const auto& [t, at] : firstOn) awake = std::max(awake, at);
    sums["wake_to_cache"] += first[0] - begin;
    sums["cache"] += last[0] - first[0];
    sums["cache_to_sort"] += first[1] - last[0];
    sums["sort"] += last[1] - first[1];
    sums["sort_to_collide"] += first[2] - last[1];
    sums["collide_all_awake"] += awake - last[1];
    sums["collide"] += last[2] - first[2];
    sums["collide_even"] += busy2 / static_cast<double>(std::max<size_t>(1, firstOn.size()));
    sums["collide_cpu_even"] += cpu2 / static_cast<double>(std::max<size_t>(1, firstOn.size()));
    sums["sort_cpu"] += cpu1;
    sums["collide_threads"] += static_cast<double>(firstOn.size());
    sums["collide_to_apply"] += first[3] - last[2];
    sums["apply"] += last[3] - first[3];
    sums["apply_cpu"] += cpu3;
    sums["apply_to_return"] += end - last[3];
    sums["total"] += end - begin;
  }
  for (const auto& [name, v] : sums) state.counters[name] = v / static_cast<double>(state.iterations());
  jobs.SetHelpWhileWaiting(true);
  state.SetLabel(std::string(set == 0 ? "puddle" : "stream") + ", " + std::to_string(want) + " workers, ms");
}
}  // namespace
BENCHMARK(SelfCollisionTimeline)
    ->ArgsProduct({{16384}, {0, 1}, {1, 8, 0}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
