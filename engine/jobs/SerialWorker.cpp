/*
 * Runs queued jobs on one lazily started thread. Post queues under the mutex and signals wake_;
 * Loop takes one job, runs it unlocked, and signals idle_ once the queue is empty, which is what
 * Drain and the destructor wait for.
 */
#include "engine/jobs/SerialWorker.h"

#include "engine/core/Log.h"

namespace engine::jobs {

SerialWorker::~SerialWorker() {
  {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [&] { return queue_.empty() && !running_; });
    stopping_ = true;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

void SerialWorker::Post(Job job) {
  if (!job) return;
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(job));
    // The new thread blocks on the mutex in Loop until Post lets go, so threadId_ is set before
    // any job can ask for it.
    if (!thread_.joinable()) {
      thread_ = std::thread([this] { Loop(); });
      threadId_ = thread_.get_id();
    }
  }
  wake_.notify_one();
}

bool SerialWorker::Drain(std::chrono::milliseconds bound) {
  std::unique_lock lock(mutex_);
  // Called from a job, running_ is true, so this yields false instead of waiting for itself.
  if (std::this_thread::get_id() == threadId_) return queue_.empty() && !running_;
  return idle_.wait_for(lock, bound, [&] { return queue_.empty() && !running_; });
}

bool SerialWorker::OnWorkerThread() const {
  std::lock_guard lock(mutex_);
  return std::this_thread::get_id() == threadId_;
}

std::size_t SerialWorker::Pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size() + (running_ ? 1 : 0);
}

void SerialWorker::Loop() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
    if (queue_.empty()) return;  // stopping, nothing left
    Job job = std::move(queue_.front());
    queue_.pop_front();
    running_ = true;
    lock.unlock();
    // Run without the lock, so the job itself may call Post or Pending.
    GuardedCall(job);
    job = nullptr;  // what the job holds goes before it counts as done
    lock.lock();
    running_ = false;
    if (queue_.empty()) idle_.notify_all();
  }
}

}  // namespace engine::jobs
