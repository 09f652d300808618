#pragma once
// Two setups of one scene timed in alternation: many short rounds of a frame or two under
// each, the median frame of each setup, and the median over the rounds of the second's
// frame over the first's in the same round. A machine whose load drifts while the benchmark
// runs (a software rasteriser shares its cores with everything else) weighs on both sides of
// a round alike, so their ratio holds where two separate runs minutes apart do not.
#include <functional>

namespace bench {

struct AlternatingTimes {
  double first = 0, second = 0;  // median milliseconds of a frame
  double ratio = 0;              // median of the rounds' second / first
  double added = 0;              // median of the rounds' second − first, milliseconds
  // The same in CPU time of the whole process (every thread, a software rasteriser's too):
  // steadier than the wall clock on a loaded machine.
  double firstCpu = 0, secondCpu = 0, addedCpu = 0;
};

struct Alternation {
  int rounds = 60;
  int warmFrames = 1;  // after each switch, not timed
  int frames = 2;      // timed per round and setup (the round's time: their median)
};

// `setUp(false)` and `setUp(true)` switch to the first and second setup; `frame` draws one
// frame to its end (the renderer finished).
AlternatingTimes TimeAlternating(const std::function<void(bool second)>& setUp, const std::function<void()>& frame,
                                 Alternation plan = {});

}  // namespace bench
