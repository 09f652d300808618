#pragma once
// The recorder's size and bit rate for a screen, and the names of saved clips.
#include <ctime>
#include <string>

namespace Varnholt::Strideon::Resources::Scripts {

struct RecordingSetup {
  int width = 0;
  int height = 0;
  int bitRate = 0;
};

// A screen wider than `maxWidth` records at that width with its aspect ratio kept
// (single precision, truncated); a narrower one at its own size. The bit rate is
// width x height / 100 x 240 x 7 in single precision, truncated.
RecordingSetup RecordingFor(int screenWidth, int screenHeight, float maxWidth = 720.0f);

// "Clip_{year}_{month}_{day}_{hour}_{minute}_{second}.mp4", numbers without leading zeros.
std::string ClipFileName(const std::tm& local);
// The same name with "_{n}" before ".mp4" for n of 2 and up (n of 1: the name itself).
std::string NumberedClipName(const std::string& fileName, int n);

}  // namespace Varnholt::Strideon::Resources::Scripts
