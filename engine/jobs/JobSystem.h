#pragma once
// A pool of worker threads that runs jobs as soon as the jobs they depend on are done.
//
// A job is a single function, or a parallel job: a function over the index range
// [0, count) cut into batches, each batch called once with its start and length on
// whichever worker is free. Every job gets a handle; later jobs may name handles as
// dependencies, and the main thread (or any thread that is not one of the pool's
// workers) may wait for a handle with Complete. A job owns what its function holds
// (capture by value): nothing of the caller is shared while it runs unless the caller
// shares it. A job that throws is logged; it still counts as done, so its dependents
// run and waits end.
//
// Idle workers sleep, each on a semaphore of its own. Queuing tasks wakes as many idle
// workers as there are new tasks (the most recently idle first), once the lock is let go;
// a worker whose task makes a job ready goes on with it itself, without waking another
// for it. While some job is still in flight, a worker out of tasks first spins for a
// while (a millisecond at most, offering its core to others after the first moments)
// for the tasks that job will release: a chain's single job followed by a parallel one
// would otherwise pay each sleeper's wake-up, tens of microseconds under a hypervisor,
// at every step. Spinning workers take new tasks before any sleeper is woken.
// A waiting thread is woken by the job it waits for, or by work it may help with.
//
// The pool is sized to the machine unless told otherwise. Changing the size, and
// destroying the pool, first runs every job already scheduled (those still waiting
// on dependencies too), so nothing pending is lost and no wait hangs.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace engine::jobs {

namespace detail {
struct JobState;
}

// The handle of a scheduled job; empty (default) counts as done.
class JobHandle {
 public:
  JobHandle() = default;
  bool Valid() const { return state_ != nullptr; }
  // Whether the job has finished (true for an empty handle).
  bool IsCompleted() const;

 private:
  friend class JobSystem;
  explicit JobHandle(std::shared_ptr<detail::JobState> s) : state_(std::move(s)) {}
  std::shared_ptr<detail::JobState> state_;
};

class JobSystem {
 public:
  using Job = std::function<void()>;
  using BatchJob = std::function<void(int start, int count)>;

  // Workers: 0 means one per hardware thread.
  explicit JobSystem(int workers = 0);
  ~JobSystem();
  JobSystem(const JobSystem&) = delete;
  JobSystem& operator=(const JobSystem&) = delete;

  // The pool every engine system uses.
  static JobSystem& Shared();
  static int HardwareWorkers();

  int WorkerCount() const;
  // Runs what is scheduled, then restarts with `workers` threads (0: the machine's).
  // Not from a job.
  void SetWorkerCount(int workers);

  // Any thread, also from a running job.
  JobHandle Schedule(Job job, std::initializer_list<JobHandle> after = {});
  JobHandle Schedule(Job job, const std::vector<JobHandle>& after);
  // [0, count) in batches of `batch` indices (at least 1). A count of 0 runs nothing
  // and completes once its dependencies have.
  JobHandle ScheduleParallel(int count, int batch, BatchJob job, std::initializer_list<JobHandle> after = {});
  JobHandle ScheduleParallel(int count, int batch, BatchJob job, const std::vector<JobHandle>& after);
  // A handle that completes when all of `handles` have.
  JobHandle Combine(const std::vector<JobHandle>& handles);

  // Waits until the job is done, running jobs that are ready meanwhile on the calling
  // thread (unless SetHelpWhileWaiting(false)). From a worker of this pool it would wait
  // for itself or block a worker its job needs: refused with engine::Error.
  void Complete(const JobHandle& handle);
  // Waits until every job scheduled so far is done.
  void CompleteAll();
  bool OnWorkerThread() const;
  // Off: a waiting thread only sleeps, so exactly WorkerCount() threads run jobs
  // (benchmarks of a worker count).
  void SetHelpWhileWaiting(bool on);

 private:
  struct Task {
    std::shared_ptr<detail::JobState> job;
    int start = 0, count = 0;
  };
  // A worker sleeps on a semaphore of its own, so that waking it needs nothing of the
  // lock: it is not woken only to wait for the lock its waker still holds.
  struct Sleeper;
  // Who to wake once the lock is let go: workers taken off the idle list, and waiters.
  struct Wakes {
    static constexpr int kHeld = 32;  // more are woken at once, under the lock
    int ids[kHeld];
    int count = 0;
    bool waiters = false;
  };
  JobHandle Add(std::shared_ptr<detail::JobState> state, const std::vector<JobHandle>& after);
  // Under the lock: queues the batches of a job whose dependencies are done.
  void Release(const std::shared_ptr<detail::JobState>& state, Wakes& wakes);
  // Under the lock: marks done and releases dependents.
  void Finish(const std::shared_ptr<detail::JobState>& state, Wakes& wakes);
  // Under the lock: `tasks` new tasks were queued; wakes as many idle workers (and the
  // waiters that help).
  void Want(int tasks, Wakes& wakes);
  void WakeNow(Wakes& wakes);
  // Under the lock: counts the task done, releasing what it unblocks; `keepOne` when the
  // calling thread goes on to take a task itself.
  void Done(const Task& t, bool keepOne, Wakes& wakes);
  static void Run(const Task& t);
  // Under the lock, with a task ready: runs it (unlocked meanwhile, first waking `wakes`)
  // and counts it done, collecting in `wakes` whom that releases.
  void RunNext(std::unique_lock<std::mutex>& lock, bool keepOne, Wakes& wakes);
  // Takes the lock, spinning a moment first: it is only ever held for a few steps, and a
  // thread that sleeps for it waits for its own wake-up as well.
  void Lock(std::unique_lock<std::mutex>& lock);
  void Start(int workers);
  void Stop();
  void Loop(int worker);
  // While a job is in flight, an idle worker spins this long for the next task before it
  // sleeps; true if a task showed up.
  static constexpr int kSpinMicros = 1000, kPauseMicros = 50;
  bool SpinForWork() const;
  void WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done);

  mutable std::mutex mutex_;
  std::condition_variable done_;  // waiters: a watched job finished, all did, or work for helpers
  std::deque<Task> ready_;
  std::vector<std::thread> threads_;
  std::vector<std::unique_ptr<Sleeper>> sleepers_;  // per worker, fixed while it runs
  std::vector<int> idle_;  // workers asleep or about to be (under the lock)
  int unfinished_ = 0;     // jobs scheduled and not done
  int waiting_ = 0;        // threads in a wait
  int spinning_ = 0;       // workers spinning for the next task of a job in flight
  int claimed_ = 0;        // of those, how many a queued task counts on
  std::atomic<int> readyCount_{0};  // ready_.size(), read without the lock
  std::atomic<int> inFlight_{0};    // unfinished_, read without the lock
  bool stopping_ = false;
  bool helpWhileWaiting_ = true;
};

}  // namespace engine::jobs
