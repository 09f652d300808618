// When the frame loop stops: headless runs count fixed frames, a window its clock's seconds,
// however long its frames take.
#include <gtest/gtest.h>

#include "app/RunLength.h"

namespace strideon::app {
namespace {

// One row asks about a single moment: the flags a run was given, then the frames run and the clock
// reading at that moment. Two rows with the same flags can thus pin both sides of a limit.
struct Case {
  const char* name;
  long frames;     // --frames, -1 unset
  double seconds;  // --seconds, -1 unset
  bool headless;
  bool capped;
  long ran;
  double time;
  bool over;
};

// Headless, 2.0 s means 2 * 60 = 120 frames, so frame 119 goes on and 120 ends the run. In a
// window the clock decides: 120 frames at 0.9 s go on, 30 frames at 2.0 s stop. The last row sets
// capped without headless and still has no end.
const Case kCases[] = {
    {"headless seconds are frames of 1/60 s", -1, 2.0, true, false, 119, 1.98, false},
    {"headless 2 s end after frame 120", -1, 2.0, true, false, 120, 2.0, true},
    {"headless frames", 10, -1, true, false, 10, 0.17, true},
    {"zero seconds run no frame", -1, 0.0, true, false, 0, 0.0, true},
    {"a capped headless task ends at 300 s", -1, -1, true, true, 18000, 300.0, true},
    {"a capped headless task goes on before", -1, -1, true, true, 17999, 299.98, false},
    {"slow window frames: 120 frames are not 2 s", -1, 2.0, false, false, 120, 0.9, false},
    {"slow window frames: 2 s are the end", -1, 2.0, false, false, 30, 2.0, true},
    {"fast window frames stop at the time too", -1, 2.0, false, false, 400, 2.01, true},
    {"a window's --frames still counts frames", 10, -1, false, false, 10, 3.0, true},
    {"a window without limits runs on", -1, -1, false, true, 100000, 5000.0, false},
};

class RunLengthTable : public testing::TestWithParam<Case> {};

TEST_P(RunLengthTable, StopsWhereTheFlagsSay) {
  const Case& c = GetParam();
  Options o;
  o.frames = c.frames;
  o.seconds = c.seconds;
  const RunLength length = RunLength::Of(o, c.headless, c.capped);
  EXPECT_EQ(length.Over(c.ran, c.time), c.over) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, RunLengthTable, testing::ValuesIn(kCases));

}  // namespace
}  // namespace strideon::app
