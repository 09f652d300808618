#pragma once
// Two setups of one scene timed in alternation: rounds of a few frames under each, and the
// median frame of each setup over all rounds. A machine whose load drifts while the benchmark
// runs (a software rasteriser shares its cores with everything else) weighs on both alike, so
// their difference and ratio hold where two separate runs minutes apart do not.
#include <functional>

namespace bench {

struct AlternatingTimes {
  double first = 0, second = 0;  // median milliseconds of a frame
  double Ratio() const { return first > 0 ? second / first : 0; }
};

struct Alternation {
  int rounds = 12;
  int warmFrames = 3;  // after each switch, not timed
  int frames = 6;      // timed per round and setup
};

// `setUp(false)` and `setUp(true)` switch to the first and second setup; `frame` draws one
// frame to its end (the renderer finished).
AlternatingTimes TimeAlternating(const std::function<void(bool second)>& setUp, const std::function<void()>& frame,
                                 Alternation plan = {});

}  // namespace bench
