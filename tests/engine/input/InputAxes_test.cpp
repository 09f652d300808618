// The named mouse axes polled without an action map.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/input/InputAxes.h"
#include "tests/engine/input/InputFixture.h"

namespace engine {
namespace {

class InputAxesTest : public testing::InputFixture {
 protected:
  void TearDown() override {
    // The sensitivity is not part of the fixture, so the default is put back for the next test.
    SetAxisSensitivity(0.1f);
    InputFixture::TearDown();
  }
};

TEST_F(InputAxesTest, MouseMotionOfThisUpdateTimesTheSensitivity) {
  EXPECT_FLOAT_EQ(AxisSensitivity(), 0.1f) << "the default";
  Set(*mouse, "delta", Vec2(30, -12));
  Update();
  EXPECT_FLOAT_EQ(GetAxis("Mouse X"), 3.0f);
  EXPECT_FLOAT_EQ(GetAxis("Mouse Y"), -1.2f);
  // No Update comes between, so the factor is applied when the axis is read: the same motion of 30
  // gives 3 at 0.1 and 15 at 0.5.
  SetAxisSensitivity(0.5f);
  EXPECT_FLOAT_EQ(GetAxis("Mouse X"), 15.0f);
  Update();
  EXPECT_EQ(GetAxis("Mouse X"), 0.0f) << "a still mouse: motion is per update";
  EXPECT_EQ(GetAxis("Mouse Y"), 0.0f);
}

TEST_F(InputAxesTest, UnknownAxisReadsZeroAndLogsOnce) {
  LogCapture log;
  Set(*mouse, "delta", Vec2(30, 0));
  Update();
  EXPECT_EQ(GetAxis("Mouse Z"), 0.0f);
  EXPECT_EQ(GetAxis("Mouse Z"), 0.0f);
  EXPECT_EQ(GetAxis("mouse x"), 0.0f) << "names are exact";
  // Three failed reads give two warnings, one for each distinct name: the second read of "Mouse Z"
  // adds none, while "mouse x" counts as another name.
  EXPECT_EQ(log.Count(LogLevel::Warning), 2);
  EXPECT_TRUE(log.Contains("\"Mouse Z\""));
}

TEST_F(InputAxesTest, NoMouseReadsZeroAndNonFiniteSensitivityIsRefused) {
  Input().RemoveDevice(*mouse);
  EXPECT_EQ(GetAxis("Mouse X"), 0.0f);
  LogCapture log;
  SetAxisSensitivity(std::numeric_limits<float>::quiet_NaN());
  // The refused NaN leaves the earlier value in place.
  EXPECT_FLOAT_EQ(AxisSensitivity(), 0.1f);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
}

}  // namespace
}  // namespace engine
