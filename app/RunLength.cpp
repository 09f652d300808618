/*
 * Turns the options into stop limits and tests them; whichever limit is reached first ends the
 * run, and a negative one never does.
 */
#include "app/RunLength.h"

#include <cmath>

#include "app/Runner.h"

namespace strideon::app {

namespace {
// Rounds a part frame up, so 0.51 s gives 31 frames; the 1e-9 absorbs rounding error just above a
// whole count.
long FramesOf(double seconds) { return static_cast<long>(std::ceil(seconds / kHeadlessFrameTime - 1e-9)); }
}  // namespace

RunLength RunLength::Of(const Options& options, bool headless, bool capped) {
  RunLength length;
  length.frames = options.frames;
  if (headless) {
    if (options.seconds >= 0) length.frames = FramesOf(options.seconds);
    // Applies only while no limit is set: 300 s gives 18000 frames.
    if (capped && length.frames < 0) length.frames = FramesOf(300.0);
  } else {
    length.seconds = options.seconds;
  }
  return length;
}

bool RunLength::Over(long ran, double time) const {
  return (frames >= 0 && ran >= frames) || (seconds >= 0 && time >= seconds);
}

}  // namespace strideon::app
