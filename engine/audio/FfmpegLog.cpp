/*
 * Turns FFmpeg error codes into text and lowers its log level, a process-wide setting, once even
 * when threads race.
 */
#include "engine/audio/FfmpegLog.h"

#include <mutex>

extern "C" {
#include <libavutil/error.h>
#include <libavutil/log.h>
}

namespace engine::audio {

std::string FfmpegError(int code) {
  char buffer[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, buffer, sizeof buffer);
  return buffer;
}

void QuietFfmpegLog() {
  static std::once_flag once;
  std::call_once(once, [] { av_log_set_level(AV_LOG_ERROR); });
}

}  // namespace engine::audio
