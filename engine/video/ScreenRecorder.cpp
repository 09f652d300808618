/*
 * Moves screen pictures from the main thread to an encoder thread. EndFrame first collects
 * finished read-backs, then asks for a new one if a frame slot has come due. The pixels go through
 * queue_ to EncoderLoop, which writes each under its slot number. The queue and the closing and
 * failure flags are shared under mutex_, and writer_ is left to the encoder thread while that
 * runs. The order of calls is Prepare, Start, Stop; Release ends things from any state.
 */
#include "engine/video/ScreenRecorder.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/time/Time.h"

namespace engine::video {
namespace {
std::string& Preferred() {
  static std::string name;
  return name;
}
constexpr std::size_t kMaxQueued = 6;  // frames waiting for the encoder; more are dropped

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) / 1e9;
}
}  // namespace

void ScreenRecorder::SetPreferredEncoder(const std::string& name) { Preferred() = name; }

ScreenRecorder::~ScreenRecorder() { Release(); }

double ScreenRecorder::EncodeSeconds() const { return static_cast<double>(encodeNanos_.load()) / 1e9; }

void ScreenRecorder::RemovePart() {
  if (path_.empty()) return;
  std::error_code ec;
  std::filesystem::remove(path_ + ".part", ec);
}

bool ScreenRecorder::Prepare(const Setup& setup, const std::string& path, std::string& error) {
  // Joins a running encoder thread and drops its part file before path_ and writer_ are used
  // again.
  Release();
  setup_ = setup;
  path_ = path;
  std::error_code ec;
  std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
  VideoWriter::Options o;
  o.width = setup.width;
  o.height = setup.height;
  o.bitRate = setup.bitRate;
  o.frameRate = setup.frameRate;
  o.encoder = Preferred();
  if (!writer_.Open(path + ".part", o, error)) {
    RemovePart();
    return false;
  }
  prepared_ = true;
  return true;
}

bool ScreenRecorder::Start(std::string& error) {
  if (!prepared_) {
    error = "the recorder is not prepared";
    return false;
  }
  // A second Start must not reach the thread assignment below: assigning over a running
  // std::thread ends the program.
  if (recording_) return true;
  recording_ = true;
  accumulator_ = 0;
  due_ = 0;
  captured_ = 0;
  mainSeconds_ = 0;
  mainCpuSeconds_ = 0;
  encoded_ = 0;
  encodeNanos_ = 0;
  inFlight_.clear();
  {
    // JoinEncoder leaves closing_ set, and with an empty queue that would end the new thread at
    // once, so the reset comes before the thread starts.
    std::lock_guard lock(mutex_);
    queue_.clear();
    closing_ = false;
    failed_ = false;
    failure_.clear();
  }
  Graphics::Renderer().ExpectScreenReads();
  encoder_ = std::thread([this] { EncoderLoop(); });
  if (!registered_) {
    Runtime::AddSystem(this);
    registered_ = true;
  }
  return true;
}

void ScreenRecorder::EndFrame() {
  if (!recording_) return;
  const auto t0 = std::chrono::steady_clock::now();
  const double cpu0 = ThreadCpuSeconds();
  TakeReady(false);
  Capture(Time::UnscaledDeltaTime());
  mainCpuSeconds_ += ThreadCpuSeconds() - cpu0;
  mainSeconds_ += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

void ScreenRecorder::Capture(double dt) {
  // Written this way round so that NaN is turned away along with zero and negative times.
  if (!(dt > 0)) return;
  const double period = 1.0 / std::max(1, setup_.frameRate);
  accumulator_ += dt;
  // The small slack counts a sum that rounding left just short of a full period.
  if (accumulator_ + 1e-9 < period) return;
  // Every slot that came due in this frame is this frame's picture; the first is kept.
  const int64_t slot = due_;
  // At 30 frames a second, a frame of 0.1 s makes slots 0, 1 and 2 due: the picture is requested
  // for slot 0 and due_ becomes 3. The gap in slot numbers keeps the video's timing right.
  while (accumulator_ + 1e-9 >= period) {
    accumulator_ -= period;
    ++due_;
  }
  if (Graphics::Renderer().RequestScreenRead()) inFlight_.push_back(slot);
}

// With `wait`, polls every millisecond for up to two seconds in all, not per picture; without it,
// returns at the first read-back that is not ready.
void ScreenRecorder::TakeReady(bool wait) {
  IRenderer& r = Graphics::Renderer();
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
  while (!inFlight_.empty()) {
    ScreenPixels pixels;
    if (!r.TakeScreenRead(pixels)) {
      if (!wait || std::chrono::steady_clock::now() > deadline) return;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      continue;
    }
    // Results carry no slot of their own here, so they are matched by order: the oldest request
    // belongs to the first result.
    const int64_t slot = inFlight_.front();
    inFlight_.pop_front();
    pixels.frame = static_cast<uint64_t>(slot);
    Push(std::move(pixels));
  }
}

// Drops the new picture when the queue is full or encoding has failed, so the main thread never
// waits for the encoder. Only queued pictures count as captured.
void ScreenRecorder::Push(ScreenPixels&& pixels) {
  {
    std::lock_guard lock(mutex_);
    if (failed_ || queue_.size() >= kMaxQueued) return;
    const auto slot = static_cast<int64_t>(pixels.frame);
    queue_.emplace_back(slot, std::move(pixels));
  }
  ++captured_;
  wake_.notify_one();
}

void ScreenRecorder::EncoderLoop() {
  for (;;) {
    std::pair<int64_t, ScreenPixels> item;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [&] { return closing_ || !queue_.empty(); });
      // Reached with an empty queue only when closing, so pictures queued before the close are
      // still encoded.
      if (queue_.empty()) return;
      item = std::move(queue_.front());
      queue_.pop_front();
      if (failed_) continue;
    }
    ScreenPixels& p = item.second;
    std::string error;
    const auto t0 = std::chrono::steady_clock::now();
    bool ok = false;
    auto write = [&](const uint8_t* rgba, std::size_t size) {
      // A buffer shorter than its stated size is passed as null rather than read past its end;
      // 1920 by 1080 needs 8,294,400 bytes.
      if (size < static_cast<std::size_t>(p.width) * p.height * 4) rgba = nullptr;
      ok = writer_.WriteFrame(rgba, p.width, p.height, p.width * 4, p.bottomUp, item.first, error);
    };
    // Leased pixels are only handed out inside Read, so both cases share one lambda, which reports
    // through `ok` and `error`.
    if (!p.lease) {
      write(p.rgba.data(), p.rgba.size());
    } else if (!p.lease.Read(write)) {
      continue;  // taken back by a renderer going away: nothing to encode
    }
    encodeNanos_ += std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - t0).count();
    if (ok) {
      ++encoded_;
    } else {
      // From here on Push refuses pictures, and the thread sleeps until JoinEncoder; Stop then
      // reports the failure.
      std::lock_guard lock(mutex_);
      failed_ = true;
      failure_ = error;
      queue_.clear();
    }
  }
}

void ScreenRecorder::JoinEncoder() {
  if (!encoder_.joinable()) return;
  {
    // Setting the flag under the lock keeps the wake-up from falling between the thread's check
    // and its sleep. The lock is released before the join because the thread needs it to finish.
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  encoder_.join();
}

bool ScreenRecorder::Stop(std::string& error) {
  if (!recording_) {
    error = "the recorder is not recording";
    return false;
  }
  // Must come before the join, while the encoder thread can still take the last pictures.
  TakeReady(true);
  recording_ = false;
  prepared_ = false;
  if (registered_) {
    Runtime::RemoveSystem(this);
    registered_ = false;
  }
  JoinEncoder();
  std::string failure;
  {
    std::lock_guard lock(mutex_);
    if (failed_) failure = failure_;
  }
  if (!failure.empty()) {
    writer_.Abandon();
    RemovePart();
    error = failure;
    return false;
  }
  if (!writer_.Close(error)) {
    RemovePart();
    return false;
  }
  std::error_code ec;
  std::filesystem::rename(path_ + ".part", path_, ec);
  if (ec) {
    RemovePart();
    error = "cannot move the recording into place: " + ec.message();
    return false;
  }
  return true;
}

void ScreenRecorder::Release() {
  if (registered_) {
    Runtime::RemoveSystem(this);
    registered_ = false;
  }
  JoinEncoder();
  inFlight_.clear();
  // Read before the flags are cleared. After Stop both are false, so nothing is removed.
  const bool hadFile = prepared_ || recording_;
  recording_ = false;
  prepared_ = false;
  writer_.Abandon();
  if (hadFile) RemovePart();
}

}  // namespace engine::video
