#include "engine/jobs/JobSystem.h"

#include <algorithm>
#include <atomic>
#include <exception>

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
  std::atomic<bool> done{false};
};
}  // namespace detail

namespace {
thread_local const JobSystem* tCurrentPool = nullptr;
}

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
  threads_.reserve(static_cast<size_t>(n));
  for (int i = 0; i < n; ++i) threads_.emplace_back([this] { Loop(); });
}

void JobSystem::Stop() {
  {
    std::unique_lock lock(mutex_);
    // Everything scheduled runs first: jobs still waiting on dependencies are released
    // by the jobs they wait for, which are queued or running.
    done_.wait(lock, [&] { return unfinished_ == 0; });
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_)
    if (t.joinable()) t.join();
  std::lock_guard lock(mutex_);
  threads_.clear();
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
  size_t queued = 0;
  {
    std::lock_guard lock(mutex_);
    const size_t before = ready_.size();
    ++unfinished_;
    for (const JobHandle& h : after) {
      // A dependency's done flag is set under the lock, so this test is exact.
      if (!h.state_ || h.state_->done.load(std::memory_order_relaxed)) continue;
      ++s->waitingOn;
      h.state_->dependents.push_back(s);
    }
    if (s->waitingOn == 0) Release(s);
    queued = ready_.size() - before;
  }
  // As many workers as there are new tasks; a waiting thread may take one too.
  if (queued == 1) wake_.notify_one();
  else if (queued > 1) wake_.notify_all();
  if (queued > 0) done_.notify_all();
  return JobHandle(s);
}

void JobSystem::Release(const std::shared_ptr<detail::JobState>& s) {
  if (s->batches) {
    const int tasks = (s->count + s->batch - 1) / s->batch;
    if (tasks == 0) {
      Finish(s);
      return;
    }
    s->tasksLeft = tasks;
    for (int start = 0; start < s->count; start += s->batch)
      ready_.push_back({s, start, std::min(s->batch, s->count - start)});
  } else {
    s->tasksLeft = 1;
    ready_.push_back({s, 0, 1});
  }
}

void JobSystem::Finish(const std::shared_ptr<detail::JobState>& s) {
  s->done.store(true, std::memory_order_release);
  // The functions and what they hold go now, on the thread that ran them.
  s->single = nullptr;
  s->batches = nullptr;
  for (auto& d : s->dependents)
    if (--d->waitingOn == 0) Release(d);
  s->dependents.clear();
  --unfinished_;
  // Waiters wake for a finished job and for new work they may run.
  done_.notify_all();
}

void JobSystem::RunFront(std::unique_lock<std::mutex>& lock) {
  Task t = std::move(ready_.front());
  ready_.pop_front();
  lock.unlock();
  try {
    if (t.job->batches) t.job->batches(t.start, t.count);
    else if (t.job->single) t.job->single();
  } catch (const std::exception& e) {
    Log::Exception(e);
  } catch (...) {
    Log::Error("a job failed with an unknown exception");
  }
  lock.lock();
  const size_t before = ready_.size();
  if (--t.job->tasksLeft == 0) Finish(t.job);
  if (ready_.size() > before + 1) wake_.notify_all();
  else if (ready_.size() > before) wake_.notify_one();
}

void JobSystem::Loop() {
  tCurrentPool = this;
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !ready_.empty(); });
    if (ready_.empty()) return;  // stopping, nothing left
    RunFront(lock);
  }
}

// The waiting thread runs jobs that are ready instead of sleeping while a worker wakes up.
void JobSystem::WaitFor(std::unique_lock<std::mutex>& lock, const std::function<bool()>& done) {
  while (!done()) {
    if (helpWhileWaiting_ && !ready_.empty()) RunFront(lock);
    else done_.wait(lock, [&] { return done() || (helpWhileWaiting_ && !ready_.empty()); });
  }
}

void JobSystem::Complete(const JobHandle& h) {
  if (!h.state_ || h.IsCompleted()) return;
  if (OnWorkerThread()) throw Error("a job cannot wait for another job of its pool");
  std::unique_lock lock(mutex_);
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
