/*
 * Pure calculations for the clip recorder: frame size and bit rate from the screen, and file names
 * from a local time.
 */
#include "game/persistence/ClipNaming.h"

#include <cmath>

namespace Varnholt::Strideon::Resources::Scripts {
namespace {
// Converting a float outside int's range is undefined, so NaN, infinities and negatives give 0 and
// large values stop at 2147483520, the largest float below 2^31.
int TruncatedFloat(float v) {
  if (!std::isfinite(v) || v <= 0.0f) return 0;
  if (v >= 2147483520.0f) return 2147483520;
  return static_cast<int>(v);
}
}  // namespace

RecordingSetup RecordingFor(int screenWidth, int screenHeight, float maxWidth) {
  RecordingSetup r;
  // A 1440 x 3200 screen with maxWidth 720 gives 720 x 1600 and a bit rate of 19353600.
  if (maxWidth < static_cast<float>(screenWidth)) {
    r.width = TruncatedFloat(maxWidth);
    r.height = TruncatedFloat(maxWidth * static_cast<float>(screenHeight) / static_cast<float>(screenWidth));
  } else {
    r.width = screenWidth;
    r.height = screenHeight;
  }
  r.bitRate = TruncatedFloat(static_cast<float>(r.width) * static_cast<float>(r.height) / 100.0f * 240.0f * 7.0f);
  return r;
}

std::string ClipFileName(const std::tm& t) {
  return "Clip_" + std::to_string(t.tm_year + 1900) + "_" + std::to_string(t.tm_mon + 1) + "_" +
         std::to_string(t.tm_mday) + "_" + std::to_string(t.tm_hour) + "_" + std::to_string(t.tm_min) + "_" +
         std::to_string(t.tm_sec) + ".mp4";
}

std::string NumberedClipName(const std::string& fileName, int n) {
  if (n <= 1) return fileName;
  // Splits at the last dot: "a.mp4" with 2 gives "a_2.mp4"; without a dot the number goes at the
  // end.
  const std::size_t dot = fileName.rfind('.');
  const std::string stem = dot == std::string::npos ? fileName : fileName.substr(0, dot);
  const std::string ext = dot == std::string::npos ? "" : fileName.substr(dot);
  return stem + "_" + std::to_string(n) + ext;
}

}  // namespace Varnholt::Strideon::Resources::Scripts
