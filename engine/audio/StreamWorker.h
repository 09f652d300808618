#pragma once

#include <atomic>
#include <thread>

#include "engine/audio/Mixer.h"

namespace engine::audio {

// A thread that keeps the streams of a mixer decoded ahead: it refills them
// whenever one is set, started or sought, and otherwise every few
// milliseconds, well inside the time a stream's buffer lasts. A device backend
// runs one for as long as it is open.
class StreamWorker {
 public:
  static constexpr int kPollMilliseconds = 10;

  explicit StreamWorker(Mixer& mixer);
  ~StreamWorker();  // stops and joins the thread
  StreamWorker(const StreamWorker&) = delete;
  StreamWorker& operator=(const StreamWorker&) = delete;

 private:
  void Run();

  Mixer& mixer_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

}  // namespace engine::audio
