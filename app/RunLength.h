#pragma once
#include "app/CommandLine.h"

namespace strideon::app {

// When a run's frame loop stops of itself. A headless run counts frames of a fixed time, so
// --seconds becomes a count of them; a window runs on the wall clock, where a frame takes what
// it takes, so there --seconds is the time itself.
struct RunLength {
  long frames = -1;     // -1: no limit
  double seconds = -1;  // -1: no limit

  // `capped`: a headless task or time-attack run, which ends at the latest after 300 s.
  static RunLength Of(const Options& options, bool headless, bool capped);
  // Whether the run is over after `ran` frames and `time` seconds of its clock.
  bool Over(long ran, double time) const;
};

}  // namespace strideon::app
