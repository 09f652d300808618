#pragma once

namespace engine::audio {

// Keeps FFmpeg's own console output to real errors (its warnings about
// timestamps and padding are noise for us). Safe to call often.
void QuietFfmpegLog();

}  // namespace engine::audio
