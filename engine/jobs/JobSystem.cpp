#include "engine/jobs/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <exception>
#include <semaphore>

#include "engine/core/Log.h"

namespace engine::jobs {

namespace detail {
struct JobState {
  JobSystem::Job single;
  JobSystem::BatchJob batches;
  int count = 0, batch = 1;
  int waitingOn = 0;   // dependencies not done (under the pool's lock)
  int tasksLeft = 0;   // batches not finished (under the pool's lock)
  std::vector<std::shared_ptr<JobState>> dependents;  // under the pool's lock
  bool watched = false;  // a thread waits for it (under the pool's lock)
  std::atomic<bool> done{false};
};
}  // namespace detail

namespace {
thread_local const JobSystem* tCurrentPool = nullptr;

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}
}  // namespace

struct JobSystem::Sleeper {
  std::binary_semaphore wake{0};
};

bool JobHandle::IsCompleted() const { return !state_ || state_->done.load(std::memory_order_acquire); }

int JobSystem::HardwareWorkers() { return std::max(1u, std::thread::hardware_concurrency()); }

JobSystem::JobSystem(int workers) { Start(workers); }

JobSystem::~JobSystem() { Stop(); }

JobSystem& JobSystem::Shared() {
  static JobSystem pool;
  return pool;
}

int JobSystem::WorkerCount() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(threads_.size());
}

void JobSystem::SetWorkerCount(int workers) {
  if (OnWorkerThread()) throw Error("the job system cannot be resized from one of its jobs");
  Stop();
  Start(workers);
}

void JobSystem::Start(int workers) {
  const int n = workers > 0 ? workers : HardwareWorkers();
  std::lock_guard lock(mutex_);
  stopping_ = false;
  spinning_ = claimed_ = 0;
  sleepers_.clear();
  for (int i = 0; i < n; ++i) sleepers_.push_back(std::make_unique<Sleeper>());
  idle_.clear();
  idle_.reserve(static_cast<size_t>(n));
  threads_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) threads_.emplace_back([this, i] { Loop(i); });
}

void JobSystem::Stop() {
  {
    std::unique_lock lock(mutex_);
    // Everything scheduled runs first: jobs still waiting on dependencies are released
    // by the jobs they wait for, which are queued or running.
    ++waiting_;
    done_.wait(lock, [&] { return unfinished_ == 0; });
    --waiting_;
    stopping_ = true;
    for (int id : idle_) sleepers_[static_cast<size_t>(id)]->wake.release();
    idle_.clear();
  }
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  std::lock_guard lock(mutex_);
  threads_.clear();
  sleepers_.clear();
}

bool JobSystem::OnWorkerThread() const { return tCurrentPool == this; }

JobHandle JobSystem::Schedule(Job job, std::initializer_list<JobHandle> after) {
  return Schedule(std::move(job), std::vector<JobHandle>(after));
}

JobHandle JobSystem::Schedule(Job job, const std::vector<JobHandle>& after) {
  auto s = std::make_shared<detail::JobState>();
  s->single = std::move(job);
  s->count = 1;
  return Add(std::move(s), after);
}

JobHandle JobSystem::ScheduleParallel(int count, int batch, BatchJob job, std::initializer_list<JobHandle> after) {
  return ScheduleParallel(count, batch, std::move(job), std::vector<JobHandle>(after));
}

JobHandle JobSystem::ScheduleParallel(int count, int batch, BatchJob job, const std::vector<JobHandle>& after) {
  auto s = std::make_shared<detail::JobState>();
  s->batches = std::move(job);
  s->count = std::max(0, count);
  s->batch = std::max(1, batch);
  return Add(std::move(s), after);
}

JobHandle JobSystem::Combine(const std::vector<JobHandle>& handles) { return Schedule(Job{}, handles); }

JobHandle JobSystem::Add(std::shared_ptr<detail::JobState> s, const std::vector<JobHandle>& after) {
  Wakes wakes;
  {
    std::unique_lock lock(mutex_, std::defer_lock);
    Lock(lock);
    const size_t before = ready_.size();
    ++unfinished_;
    inFlight_.store(unfinished_, std::memory_order_relaxed);
    for (const JobHandle& h : after) {
      // A dependency's done flag is set under the lock, so this test is exact.
      if (!h.state_ || h.state_->done.load(std::memory_order_relaxed)) continue;
      ++s->waitingOn;
      h.state_->dependents.push_back(s);
    }
    if (s->waitingOn == 0) Release(s, wakes);
    Want(static_cast<int>(ready_.size() - before), wakes);
  }
  WakeNow(wakes);
  return JobHandle(s);
}

void JobSystem::Release(const std::shared_ptr<detail::JobState>& s, Wakes& wakes) {
  if (s->batches) {
    const int tasks = (s->count + s->batch - 1) / s->batch;
    if (tasks == 0) {
      Finish(s, wakes);
      return;
    }
    s->tasksLeft = tasks;
    for (int start = 0; start < s->count; start += s->batch)
      ready_.push_back({s, start, std::min(s->batch, s->count - start)});
  } else {
    s->tasksLeft = 1;
    ready_.push_back({s, 0, 1});
  }
  readyCount_.store(static_cast<int>(ready_.size()), std::memory_order_release);
}

void JobSystem::Finish(const std::shared_ptr<detail::JobState>& s, Wakes& wakes) {
  s->done.store(true, std::memory_order_release);
  // The functions and what they hold go now, on the thread that ran them.
  s->single = nullptr;
  s->batches = nullptr;
  for (auto& d : s->dependents)
    if (--d->waitingOn == 0) Release(d, wakes);
  s->dependents.clear();
  --unfinished_;
  inFlight_.store(unfinished_, std::memory_order_release);
  if (waiting_ > 0 && (s->watched || unfinished_ == 0)) wakes.waiters = true;
}

void JobSystem::Want(int tasks, Wakes& wakes) {
  if (tasks <= 0) return;
  // A waiting thread that helps may take one too.
  if (helpWhileWaiting_ && waiting_ > 0) wakes.waiters = true;
  // Workers spinning for the next task take these first.
  const int free = std::min(tasks, spinning_ - claimed_);
  claimed_ += free;
  tasks -= free;
  // The most recently idle first: the likeliest to be still awake, its cache still warm.
  for (; tasks > 0 && !idle_.empty(); --tasks) {
    const int id = idle_.back();
    idle_.pop_back();
    if (wakes.count < Wakes::kHeld) wakes.ids[wakes.count++] = id;
    else sleepers_[static_cast<size_t>(id)]->wake.release();
  }
}

void JobSystem::WakeNow(Wakes& wakes) {
  for (int k = 0; k < wakes.count; ++k) sleepers_[static_cast<size_t>(wakes.ids[k])]->wake.release();
  if (wakes.waiters) done_.notify_all();
  wakes.count = 0;
  wakes.waiters = false;
}

void JobSystem::Done(const Task& t, bool keepOne, Wakes& wakes) {
  const size_t before = ready_.size();
  if (--t.job->tasksLeft == 0) Finish(t.job, wakes);
  Want(static_cast<int>(ready_.size() - before) - (keepOne ? 1 : 0), wakes);
}

void JobSystem::Run(const Task& t) {
  try {
    if (t.job->batches) t.job->batches(t.start, t.count);
    else if (t.job->single) t.job->single();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Error("a job failed with an unknown exception");
  }
}

void JobSystem::Lock(std::unique_lock<std::mutex>& lock) {
  for (int k = 0; k < 64; ++k) {
    if (lock.try_lock()) return;
    CpuRelax();
  }
  lock.lock();
}

void JobSystem::Loop(int worker) {
  tCurrentPool = this;
  Sleeper& me = *sleepers_[static_cast<size_t>(worker)];
  Wakes wakes;
  std::unique_lock lock(mutex_);
  bool spin = true;
  for (;;) {
    if (ready_.empty()) {
      if (stopping_) {
        lock.unlock();
        WakeNow(wakes);
        return;
      }
      if (spin && unfinished_ > 0) {
        ++spinning_;
        lock.unlock();
        WakeNow(wakes);
        spin = SpinForWork();
        Lock(lock);
        --spinning_;
        if (claimed_ > 0) --claimed_;
        continue;
      }
      spin = true;
      idle_.push_back(worker);
      lock.unlock();
      WakeNow(wakes);  // waiters of the job the last task finished
      me.wake.acquire();
      Lock(lock);
      continue;
    }
    // A job's dependent that becomes ready here runs next on this worker, without a wake.
    RunNext(lock, true, wakes);
  }
}

bool JobSystem::SpinForWork() const {
  const auto start = std::chrono::steady_clock::now();
  const auto yieldFrom = start + std::chrono::microseconds(kPauseMicros);
  const auto until = start + std::chrono::microseconds(kSpinMicros);
  for (;;) {
    for (int k = 0; k < 64; ++k) {
      if (readyCount_.load(std::memory_order_acquire) > 0) return true;
      if (inFlight_.load(std::memory_order_relaxed) == 0) return false;
      CpuRelax();
    }
    const auto now = std::chrono::steady_clock::now();
    if (now > until) return false;
    // Past the first moments the core is offered to whoever else wants it between looks.
    if (now > yieldFrom) std::this_thread::yield();
  }
}

void JobSystem::RunNext(std::unique_lock<std::mutex>& lock, bool keepOne, Wakes& wakes) {
  Task t = std::move(ready_.front());
  ready_.pop_front();
  readyCount_.store(static_cast<int>(ready_.size()), std::memory_order_relaxed);
  lock.unlock();
  // Those the last task released beyond the one this thread has just taken.
  WakeNow(wakes);
  Run(t);
  Lock(lock);
  Done(t, keepOne, wakes);
}

// The waiting thread runs jobs that are ready instead of sleeping while a worker wakes up.
void JobSystem::WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done) {
  Wakes wakes;
  ++waiting_;
  while (!done()) {
    if (helpWhileWaiting_ && !ready_.empty()) {
      RunNext(lock, false, wakes);
    } else {
      done_.wait(lock, [&] { return done() || (helpWhileWaiting_ && !ready_.empty()); });
    }
  }
  --waiting_;
  lock.unlock();
  WakeNow(wakes);
}

void JobSystem::Complete(const JobHandle& h) {
  if (!h.state_ || h.IsCompleted()) return;
  if (OnWorkerThread()) throw Error("a job cannot wait for another job of its pool");
  std::unique_lock lock(mutex_);
  h.state_->watched = true;
  WaitFor(lock, [&] { return h.state_->done.load(std::memory_order_relaxed); });
}

void JobSystem::CompleteAll() {
  if (OnWorkerThread()) throw Error("a job cannot wait for its own pool");
  std::unique_lock lock(mutex_);
  WaitFor(lock, [&] { return unfinished_ == 0; });
}

void JobSystem::SetHelpWhileWaiting(bool on) {
  std::lock_guard lock(mutex_);
  helpWhileWaiting_ = on;
}

}  // namespace engine::jobs
