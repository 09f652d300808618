#pragma once

#include <string>

namespace engine::audio {

// FFmpeg's text for one of its error codes.
std::string FfmpegError(int code);

// Keeps FFmpeg's own console output to real errors (its warnings about
// timestamps and padding are noise for us). Safe to call often.
void QuietFfmpegLog();

}  // namespace engine::audio
