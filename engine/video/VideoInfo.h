#pragma once

#include <cstdint>

namespace engine::video {

// What a video file holds, read from its container.
struct VideoInfo {
  int width = 0;
  int height = 0;
  double duration = 0.0;   // seconds; 0 when the container does not say
  double frameRate = 0.0;  // frames per second; 0 when unknown
  int64_t frameCount = 0;  // as stored, else estimated from duration and rate
  bool hasAudio = false;
};

}  // namespace engine::video
