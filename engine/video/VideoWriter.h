#pragma once
// Writes a video-only MP4 with FFmpeg (libavformat, libavcodec; libswscale converts
// RGBA pictures of any size to the encoder's YUV 4:2:0 at the file's size). The encoder
// is picked by name: H.264 by "libx264" where the library has it, else FFmpeg's own
// MPEG-4 part 2 encoder ("mpeg4"). Time stamps are frame numbers in a time base of
// 1/frameRate. One writer is used by one thread at a time.
#include <cstdint>
#include <memory>
#include <string>

namespace engine::video {

class VideoWriter {
 public:
  struct Options {
    int width = 0;   // rounded down to even; at least 2
    int height = 0;  // rounded down to even; at least 2
    int64_t bitRate = 0;
    int frameRate = 30;
    std::string encoder;  // empty: libx264 if present, else mpeg4
  };

  VideoWriter();
  ~VideoWriter();
  VideoWriter(const VideoWriter&) = delete;
  VideoWriter& operator=(const VideoWriter&) = delete;

  // The encoder a name gives: the name itself when FFmpeg has it, else libx264, else
  // mpeg4; empty when none is there.
  static std::string PickEncoder(const std::string& name);

  bool Open(const std::string& path, const Options& options, std::string& error);
  bool IsOpen() const;
  int Width() const;
  int Height() const;
  const std::string& EncoderName() const;
  // One picture of `width` x `height` RGBA pixels, `stride` bytes a row; `bottomUp` for
  // rows stored from the bottom (OpenGL's order). `frame` is its number from 0.
  bool WriteFrame(const uint8_t* rgba, int width, int height, int stride, bool bottomUp, int64_t frame,
                  std::string& error);
  // Drains the encoder and writes the trailer; the file is complete when it succeeds.
  bool Close(std::string& error);
  // Closes without finishing (the file is left incomplete).
  void Abandon();

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::video
