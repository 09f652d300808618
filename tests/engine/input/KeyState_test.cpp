/*
 * Drives the W key through input updates and checks the path-based queries for held, went down and
 * went up. Each Frame() queues one key state and then updates, so the queries made after it
 * describe that update alone. The input system is shared by the whole process, so it is reset
 * before and after each test.
 */
#include <gtest/gtest.h>

#include "engine/input/InputSystem.h"
#include "engine/input/KeyState.h"
#include "tests/support/DeviceInput.h"

namespace engine {
namespace {

class KeyStateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    InputSystem::Get().Reset();
    keyboard = &InputSystem::Get().AddDevice<Keyboard>();
  }
  void TearDown() override { InputSystem::Get().Reset(); }
  // One frame's input update with the W key at `down`.
  void Frame(bool down) {
    test::QueueControl(*keyboard, "w", down ? 1.0f : 0.0f);
    InputSystem::Get().Update();
  }
  Keyboard* keyboard = nullptr;
};

TEST_F(KeyStateTest, HeldWentDownAndWentUpOverFrames) {
  struct Row {
    bool down;
    bool held, wentDown, wentUp;
  };
  // Press, hold, release, stay up.
  const Row rows[] = {{true, true, true, false},
                      {true, true, false, false},
                      {false, false, false, true},
                      {false, false, false, false}};
  int frame = 0;
  // The rows depend on their order, since the edges compare with the frame before: the second row
  // is still held but no longer went down.
  for (const Row& r : rows) {
    Frame(r.down);
    EXPECT_EQ(KeyHeld("<Keyboard>/w"), r.held) << "frame " << frame;
    EXPECT_EQ(KeyWentDown("<Keyboard>/w"), r.wentDown) << "frame " << frame;
    EXPECT_EQ(KeyWentUp("<Keyboard>/w"), r.wentUp) << "frame " << frame;
    EXPECT_FALSE(KeyHeld("<Keyboard>/s"));
    ++frame;
  }
}

TEST_F(KeyStateTest, AFrameWithoutEventsEndsTheWentDown) {
  Frame(true);
  ASSERT_TRUE(KeyWentDown("<Keyboard>/w"));
  // Nothing is queued here, so the update alone has to end the edge while the key stays held.
  InputSystem::Get().Update();
  EXPECT_FALSE(KeyWentDown("<Keyboard>/w"));
  EXPECT_TRUE(KeyHeld("<Keyboard>/w"));
}

TEST_F(KeyStateTest, PathsWithoutADeviceOrControlAreNeverPressed) {
  Frame(true);
  // In turn: a device that was not added, a key the keyboard lacks, an empty path, and a name
  // without its device part. W is down throughout, so the bare "w" must not match it.
  for (const char* path : {"<Gamepad>/buttonSouth", "<Keyboard>/noSuchKey", "", "w"}) {
    EXPECT_FALSE(KeyHeld(path)) << path;
    EXPECT_FALSE(KeyWentDown(path)) << path;
  }
}

}  // namespace
}  // namespace engine
