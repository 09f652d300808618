#pragma once
// Records what the screen shows into a video-only MP4: once prepared and started, every
// 1/frameRate s of unscaled time the screen as last rendered is read back without a
// stall (the renderer's asynchronous read-back) and handed to an encoder thread, which
// scales it to the recording size (swscale) and encodes it (VideoWriter). Pixels the
// renderer lends out of its own buffer are read there too, never copied on the main
// thread. The file is
// written as "<path>.part" and renamed to <path> when the recording stops, so a file at
// <path> is always complete; a recording that fails (a full disk, say) or never stops
// cleanly leaves no file behind. Control from the main thread only.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/render/ScreenPixels.h"
#include "engine/video/VideoWriter.h"

namespace engine::video {

class ScreenRecorder final : public ISystem {
 public:
  struct Setup {
    int width = 0;
    int height = 0;
    int64_t bitRate = 0;
    int frameRate = 30;
  };

  ScreenRecorder() = default;
  ~ScreenRecorder() override;
  ScreenRecorder(const ScreenRecorder&) = delete;
  ScreenRecorder& operator=(const ScreenRecorder&) = delete;

  // The encoder to ask for first (empty: libx264, else mpeg4); for tests.
  static void SetPreferredEncoder(const std::string& name);

  // Opens the encoder on "<path>.part". Any earlier, unstarted preparation is dropped.
  bool Prepare(const Setup& setup, const std::string& path, std::string& error);
  bool Start(std::string& error);
  // Ends the recording: the frames in flight are encoded, the file finished and renamed.
  // On failure the part file is removed and `error` says why.
  bool Stop(std::string& error);
  // Drops whatever is prepared or recording; the part file is removed.
  void Release();

  bool Prepared() const { return prepared_; }
  bool Recording() const { return recording_; }
  const std::string& EncoderName() const { return writer_.EncoderName(); }
  int Width() const { return writer_.Width(); }
  int Height() const { return writer_.Height(); }

  // Figures of the current or last recording.
  int64_t FramesCaptured() const { return captured_; }
  int64_t FramesEncoded() const { return encoded_.load(); }
  double EncodeSeconds() const;       // the encoder thread's time in WriteFrame
  // The main thread's reading back and queueing, by the wall clock (which counts time
  // the thread waited for a core on a loaded machine) and by the thread's own CPU time.
  double MainThreadSeconds() const { return mainSeconds_; }
  double MainThreadCpuSeconds() const { return mainCpuSeconds_; }

  void EndFrame() override;

 private:
  void Capture(double dt);
  void TakeReady(bool wait);
  void Push(ScreenPixels&& pixels);
  void EncoderLoop();
  void JoinEncoder();
  void RemovePart();

  VideoWriter writer_;
  Setup setup_;
  std::string path_;
  bool prepared_ = false;
  bool recording_ = false;
  bool registered_ = false;
  double accumulator_ = 0;
  int64_t due_ = 0;             // frame slots that have come due
  std::deque<int64_t> inFlight_;  // slot numbers of requested read-backs, oldest first
  int64_t captured_ = 0;
  double mainSeconds_ = 0;
  double mainCpuSeconds_ = 0;

  std::thread encoder_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<int64_t, ScreenPixels>> queue_;
  bool closing_ = false;
  bool failed_ = false;
  std::string failure_;
  std::atomic<int64_t> encoded_{0};
  std::atomic<int64_t> encodeNanos_{0};
};

}  // namespace engine::video
