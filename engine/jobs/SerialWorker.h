#pragma once
// One worker thread that runs posted jobs one at a time, in the order they were posted.
//
// The thread starts with the first job. A job that throws is logged and the next one
// runs. Drain waits until every job posted before and during the wait has run, or the
// time bound passes. The destructor drains without a bound and joins the thread.
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine::jobs {

class SerialWorker {
 public:
  using Job = std::function<void()>;

  SerialWorker() = default;
  ~SerialWorker();
  SerialWorker(const SerialWorker&) = delete;
  SerialWorker& operator=(const SerialWorker&) = delete;

  // Any thread, also from a running job (the job then runs after the current one).
  void Post(Job job);
  // True when no job is waiting or running at return; false when `bound` passed first.
  // Not from a job of this worker (it would wait for itself): returns false at once.
  bool Drain(std::chrono::milliseconds bound);
  // Whether the calling thread is this worker's thread.
  bool OnWorkerThread() const;
  // Jobs waiting or running.
  std::size_t Pending() const;

 private:
  void Loop();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable idle_;
  std::deque<Job> queue_;
  bool running_ = false;
  bool stopping_ = false;
  std::thread thread_;
  std::thread::id threadId_;
};

}  // namespace engine::jobs
