/*
 * Runs a loop on its own thread that refills the mixer's streams, then waits for more work.
 */
#include "engine/audio/StreamWorker.h"

#include <chrono>

namespace engine::audio {

StreamWorker::StreamWorker(Mixer& mixer) : mixer_(mixer), thread_([this] { Run(); }) {}

StreamWorker::~StreamWorker() {
  // Set before the wake, so that Run() sees it when its wait ends.
  stop_.store(true);
  mixer_.WakeStreams();
  thread_.join();
}

void StreamWorker::Run() {
  while (!stop_.load()) {
    mixer_.RefillStreams();
    mixer_.WaitForStreamWork(std::chrono::milliseconds(kPollMilliseconds));
  }
}

}  // namespace engine::audio
