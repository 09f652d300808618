#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace engine::audio {

// The format of a sound file's best sound stream, read from its header without
// decoding it.
struct StreamInfo {
  int channels = 0;    // 1, or 2 for anything with more channels (mixed down)
  int frequency = 0;   // sample frames per second
  int64_t frames = 0;  // exact length in sample frames
};

// Reads the format of `path`. The length comes from the stream itself (Ogg's
// last granule position, a WAV or FLAC header), never from the bitrate; for a
// file whose container gives no exact length the stream is read through once,
// packet by packet, to sum the packets' own durations. False with `error` set
// when the file cannot be opened or has no decodable sound.
bool ProbeAudioStream(const std::string& path, StreamInfo& info, std::string& error);

// Sequential decoding of one file's sound to interleaved float frames at the
// stream's own rate, with seeking to an exact sample frame. Not thread-safe:
// one thread (the stream's producer) uses it at a time.
class AudioStreamDecoder {
 public:
  ~AudioStreamDecoder();
  AudioStreamDecoder(const AudioStreamDecoder&) = delete;
  AudioStreamDecoder& operator=(const AudioStreamDecoder&) = delete;

  // Null with `error` set when the file does not open or has no sound.
  static std::unique_ptr<AudioStreamDecoder> Open(const std::string& path, std::string& error);

  const StreamInfo& Info() const { return info_; }

  // Decodes up to `maxFrames` frames into `out` (channels floats per frame);
  // returns the frames written, 0 at the end of the stream or after an error
  // (see Error()). A damaged packet is skipped.
  std::size_t Read(float* out, std::size_t maxFrames);
  // Makes the next Read start at `frame` exactly (clamped to the stream).
  // False when the container cannot seek; the position is then unchanged.
  bool Seek(int64_t frame);
  // The frame the next Read starts at.
  int64_t Position() const { return position_; }
  const std::string& Error() const { return error_; }

 private:
  struct Impl;
  explicit AudioStreamDecoder(std::unique_ptr<Impl> impl);
  // Decodes the next frame of sound into the pending buffer; false at the end.
  bool DecodeMore();

  std::unique_ptr<Impl> impl_;
  StreamInfo info_;
  int64_t position_ = 0;
  std::string error_;
};

}  // namespace engine::audio
