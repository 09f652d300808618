// The last-used pointer: the mouse and a touchscreen taking turns.
#include <gtest/gtest.h>

#include "engine/input/Pointer.h"
#include "engine/input/Touchscreen.h"
#include "tests/engine/input/InputFixture.h"

namespace engine {
namespace {

class PointerTest : public testing::InputFixture {
 protected:
  void SetUp() override {
    testing::InputFixture::SetUp();
    touch = &Input().AddDevice<Touchscreen>();
  }
  // A negative result from WriteMove means no running touch has this id, so the first call for an
  // id begins a touch and later ones move it. With end set, the touch ends at p.
  void Finger(int id, Vec2 p, bool end = false) {
    DeviceState s = touch->CopyState();
    if (end)
      touch->WriteEnd(s, id, p);
    else if (touch->WriteMove(s, id, p) < 0)
      touch->WriteBegin(s, id, p);
    Input().QueueStateEvent(*touch, s);
  }
  Touchscreen* touch = nullptr;
};

TEST_F(PointerTest, TheDeviceThatMovedOrPressedLastIsRead) {
  Set(*mouse, "position", Vec2(10, 20));
  Update();
  PointerReading r = ReadCurrentPointer();
  ASSERT_TRUE(r.valid);
  EXPECT_EQ(r.position, Vec2(10, 20)) << "a mouse move makes the mouse the pointer";

  Finger(1, {300, 400});
  Update();
  r = ReadCurrentPointer();
  EXPECT_EQ(r.position, Vec2(300, 400));
  EXPECT_TRUE(r.pressedThisFrame);
  // An update without events ends pressedThisFrame, while pressed stays true because the finger is
  // still down.
  Update();
  EXPECT_FALSE(ReadCurrentPointer().pressedThisFrame);
  EXPECT_TRUE(ReadCurrentPointer().pressed);
  Finger(1, {310, 400}, true);
  Update();
  r = ReadCurrentPointer();
  EXPECT_TRUE(r.releasedThisFrame);
  // The reading on release takes the position of the ending touch, 310, not the earlier 300.
  EXPECT_EQ(r.position, Vec2(310, 400));

  // Only the button changes; the mouse still stands at (10, 20), so the press alone switches the
  // pointer.
  Set(*mouse, "leftButton", 1.0f);
  Update();
  r = ReadCurrentPointer();
  EXPECT_EQ(r.position, Vec2(10, 20)) << "a press hands the pointer back to the mouse";
  EXPECT_TRUE(r.pressedThisFrame);
  Set(*mouse, "leftButton", 0.0f);
  Update();
  EXPECT_TRUE(ReadCurrentPointer().releasedThisFrame);
}

TEST_F(PointerTest, NoPointingDeviceReadsInvalidAndARemovedOneFallsBack) {
  // The mouse remains after the touchscreen goes, so the reading stays valid until it is removed
  // too.
  Input().RemoveDevice(*touch);
  EXPECT_TRUE(ReadCurrentPointer().valid);
  Input().RemoveDevice(*mouse);
  EXPECT_FALSE(ReadCurrentPointer().valid);
}

}  // namespace
}  // namespace engine
