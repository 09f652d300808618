#pragma once

#include <memory>
#include <string>

#include "engine/video/VideoImage.h"
#include "engine/video/VideoInfo.h"

namespace engine::video {

// Reads the pictures of a video file with FFmpeg (libavformat, libavcodec)
// and converts them to RGBA with libswscale. The decoder holds two frames:
// the one decoded last ("pending") and the one on show ("current"), so a
// player can look ahead at the next frame's time without losing the picture.
class VideoDecoder {
 public:
  enum class Result { Frame, End, Error };

  VideoDecoder();
  ~VideoDecoder();
  VideoDecoder(const VideoDecoder&) = delete;
  VideoDecoder& operator=(const VideoDecoder&) = delete;

  // Reads the container of `path` and checks that it holds a video stream
  // that FFmpeg can decode, without decoding anything.
  static bool Probe(const std::string& path, VideoInfo& info, std::string& error);

  bool Open(const std::string& path, std::string& error);
  void Close();
  bool IsOpen() const;
  const VideoInfo& Info() const;

  // Decodes the next picture into the pending slot and gives its time in
  // seconds from the start. Damaged packets are skipped; End when the stream
  // is over (an Error if it never gave a picture).
  Result DecodeNext(double& seconds, std::string& error);
  // Puts the pending picture on show.
  void AcceptPending();
  // Converts the picture on show to RGBA; false when there is none.
  bool ConvertCurrent(VideoImage& out);
  // Back to the first picture.
  bool Rewind(std::string& error);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace engine::video
