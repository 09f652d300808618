#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/AudioStreamDecoder.h"
#include "engine/audio/PcmData.h"

namespace engine::audio {

// One playback of a streamed clip: the file's decoder and a bounded buffer of
// decoded frames ahead of the play position. A producer (the stream worker's
// thread, or the frame loop under the null backend) decodes into the buffer
// with Refill(); the mixer reads it with Mix() on the audio thread and never
// decodes. When the buffer runs dry while playing, the mixer writes silence
// and counts the frames (Underruns()).
//
// Positions are in frames of the clip. With loop on, the producer goes on at
// the start after the last frame, so the buffer runs across the loop seam.
class StreamPlayback {
 public:
  // Decoded frames held ahead: 1.4 s of stereo at 48 kHz, 512 KiB.
  static constexpr std::size_t kBufferFrames = 65536;
  // The producer decodes in chunks of this many frames.
  static constexpr std::size_t kChunkFrames = 4096;

  StreamPlayback(std::string path, StreamInfo info, std::size_t bufferFrames = kBufferFrames);
  ~StreamPlayback();
  StreamPlayback(const StreamPlayback&) = delete;
  StreamPlayback& operator=(const StreamPlayback&) = delete;

  const StreamInfo& Info() const { return info_; }

  // --- any thread
  // The play position in frames of the clip.
  int64_t Position() const;
  // Moves the play position (clamped to the clip); frames already buffered
  // there are kept, otherwise the producer seeks the decoder.
  void Seek(int64_t frame);
  void SetLoop(bool loop);
  // Frames of silence played because the buffer was empty.
  uint64_t Underruns() const { return underruns_.load(std::memory_order_relaxed); }
  // True once the file failed to open or decode; the playback then ends.
  bool Failed() const { return failed_.load(std::memory_order_relaxed); }
  std::string Error() const;
  // Bytes of decoded frames the buffer holds at most.
  std::size_t BufferBytes() const { return ring_.size() * sizeof(float); }
  // Frames decoded and not yet played.
  std::size_t Buffered() const;

  // --- producer
  // True when the buffer has room for a chunk or a seek waits.
  bool WantsRefill() const;
  // Decodes until the buffer is full or the stream has ended. Opens the
  // decoder on first use. Serialised: concurrent calls take turns.
  void Refill();

  // --- mixer (audio thread)
  // Adds `frames` output frames of the stream (stereo) at `gain`, advancing
  // `step` stream frames per output frame (the pitch resampling). Returns
  // false once the clip has ended or failed; an ended one is back at frame 0.
  bool Mix(float* out, std::size_t frames, float gain, double step);
  // Up to `frames` buffered frames from the play position, as PCM (the tail
  // a stopped stream fades out with).
  PcmPtr Snapshot(std::size_t frames) const;

 private:
  // Reads frame `v` (a position on the producer's running count) into f;
  // false when it is not buffered.
  bool Frame(int64_t v, float f[2]) const;

  const std::string path_;
  const StreamInfo info_;
  std::vector<float> ring_;  // frame v at slot v % capacity_
  const int64_t capacity_;

  mutable std::mutex mutex_;  // guards the window, position and flags below
  // The buffered window [head_, tail_) and the play position, on a running
  // count that grows by the clip length at each loop seam: clip frame = v % length.
  int64_t head_ = 0;
  int64_t tail_ = 0;
  double position_ = 0.0;
  uint64_t generation_ = 0;  // raised by every seek that drops the buffer
  bool seekPending_ = false;
  bool ended_ = false;   // the producer wrote the clip's last frame (no loop)
  bool loop_ = false;
  std::string error_;

  std::mutex produce_;  // one producer at a time; guards what follows
  std::unique_ptr<AudioStreamDecoder> decoder_;
  std::vector<float> chunk_;
  std::atomic<uint64_t> underruns_{0};
  std::atomic<bool> failed_{false};
};

using StreamPtr = std::shared_ptr<StreamPlayback>;

}  // namespace engine::audio
