// Devices: stick dead zone, current devices, touch slots, the mouse and its cursor, rumble.
#include <limits>

#include "tests/engine/input/InputFixture.h"

namespace engine::testing {
namespace {

class Devices : public InputFixture {};

// Needs no devices, because the dead zone is a static function. The length is rescaled from
// 0.125..0.925 to 0..1: 0.525 gives (0.525 - 0.125) / 0.8 = 0.5. The vector (0.8, 0.8) is about
// 1.13 long, past the outer edge, so it is cut to length one, or 0.70711 on each axis.
TEST(GamepadDeadZone, RadialAndRescaled) {
  struct Row {
    Vec2 raw;
    Vec2 out;
  };
  const Row rows[] = {
      {{0.0f, 0.0f}, {0.0f, 0.0f}},
      {{0.1f, 0.0f}, {0.0f, 0.0f}},      // inside
      {{0.0f, -0.125f}, {0.0f, 0.0f}},   // on the inner edge
      {{0.525f, 0.0f}, {0.5f, 0.0f}},    // half way
      {{0.0f, 0.925f}, {0.0f, 1.0f}},    // outer edge
      {{0.8f, 0.8f}, {0.70711f, 0.70711f}},  // beyond: full length, direction kept
      {{0.0f, -2.0f}, {0.0f, -1.0f}},
  };
  for (const Row& r : rows) {
    Vec2 v = Gamepad::RadialDeadZone(r.raw);
    EXPECT_NEAR(v.x, r.out.x, 1e-4f) << r.raw.x << "," << r.raw.y;
    EXPECT_NEAR(v.y, r.out.y, 1e-4f) << r.raw.x << "," << r.raw.y;
  }
  // NaN in one axis gives a stick at rest; it must not reach the actions.
  EXPECT_EQ(Gamepad::RadialDeadZone(Vec2(NAN, 0.0f)), Vec2(0.0f));
}

TEST_F(Devices, CurrentGamepadIsTheLastUsed) {
  Gamepad& second = Input().AddDevice<Gamepad>("Second");
  // Adding a gamepad counts as using it, so the new one takes over before it sends anything.
  EXPECT_EQ(Input().CurrentGamepad(), &second);  // added last
  Set(*pad, "buttonSouth", 1.0f);
  Update();
  EXPECT_EQ(Input().CurrentGamepad(), pad);
  Stick(true, Vec2(0.05f, 0.0f), &second);  // drift inside the dead zone changes nothing
  Update();
  EXPECT_EQ(Input().CurrentGamepad(), pad);
  Set(second, "rightTrigger", 0.5f);
  Update();
  EXPECT_EQ(Input().CurrentGamepad(), &second);
  Input().RemoveDevice(second);
  // Once the current gamepad is gone, the remaining one takes its place; with none left the result
  // is null.
  EXPECT_EQ(Input().CurrentGamepad(), pad);
  Input().RemoveDevice(*pad);
  pad = nullptr;
  EXPECT_EQ(Input().CurrentGamepad(), nullptr);
}

// Out-of-range input is pulled to the nearest end of the control's range and NaN becomes zero,
// each axis on its own: (NAN, 0.5) reads (0, 0.5). Mouse position passes 1920 through, while an
// infinite delta is cut to kUnboundedRange.
TEST_F(Devices, WrittenValuesAreClampedToTheControlsRange) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    const char* device;
    const char* control;
    Vec2 sent;
    Vec2 read;
  } cases[] = {
      {"pad", "leftTrigger", {3e38f, 0}, {1, 0}},
      {"pad", "rightTrigger", {-2, 0}, {0, 0}},
      {"pad", "rightTrigger", {0.4f, 0}, {0.4f, 0}},
      {"pad", "leftStick", {inf, -inf}, {1, -1}},
      {"pad", "rightStick", {NAN, 0.5f}, {0, 0.5f}},
      {"pad", "buttonSouth", {1e39f, 0}, {1, 0}},
      {"keyboard", "space", {7, 0}, {1, 0}},
      {"mouse", "position", {1920, 1080}, {1920, 1080}},
      {"mouse", "delta", {inf, NAN}, {InputControl::kUnboundedRange, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(std::string(k.device) + "/" + k.control);
    // The casts give the branches one common type; the three device classes are different types
    // that do not convert to each other.
    InputDevice& d = std::string(k.device) == "pad" ? static_cast<InputDevice&>(*pad)
                     : std::string(k.device) == "keyboard" ? static_cast<InputDevice&>(*keyboard)
                                                           : static_cast<InputDevice&>(*mouse);
    // Writes the control directly, with no dead zone: 0.5 on a stick reads back as 0.5, and two
    // infinities as (1, -1), which is longer than one.
    Set(d, k.control, k.sent);
    Update();
    EXPECT_EQ(d[k.control].ReadVec2(), k.read);
  }
}

TEST_F(Devices, ControlsByPathAndSynthetics) {
  EXPECT_EQ(Input().FindControls("<Keyboard>/leftShift").size(), 1u);
  EXPECT_EQ(Input().FindControls("<gamepad>/DPAD/LEFT").size(), 1u);
  EXPECT_TRUE(Input().FindControls("<Keyboard>/nothing").empty());
  // A bare control name without a device in angle brackets matches nothing.
  EXPECT_TRUE(Input().FindControls("leftShift").empty());
  Key("rightCtrl", true);
  Set(*pad, "dpad/up", 1.0f);
  Set(*pad, "dpad/right", 1.0f);
  Update();
  // "ctrl" is derived from the side keys, so the right one alone presses it.
  EXPECT_TRUE((*keyboard)["ctrl"].IsPressed());
  EXPECT_FALSE((*keyboard)["shift"].IsPressed());
  // Two directions together are scaled to length one: 1 / sqrt(2) = 0.7071 on each axis.
  EXPECT_NEAR(pad->Dpad().ReadVec2().x, 0.7071f, 1e-4f);
  EXPECT_NEAR(pad->Dpad().ReadVec2().y, 0.7071f, 1e-4f);
  Stick(true, Vec2(-1.0f, 0.0f));
  Update();
  // Each half of the stick reads as a positive amount in its own direction, and the opposite half
  // as zero.
  EXPECT_FLOAT_EQ((*pad)["leftStick/left"].ReadFloat(), 1.0f);
  EXPECT_FLOAT_EQ((*pad)["leftStick/right"].ReadFloat(), 0.0f);
}

TEST_F(Devices, TouchSlotsFollowFingers) {
  Touchscreen& touch = Input().AddDevice<Touchscreen>();
  EXPECT_EQ(Input().CurrentTouchscreen(), &touch);
  // Copies the state, lets the caller edit it and queues the result as an event. The copy has to
  // include events still waiting: finger 8 gets slot 1 although finger 7 has not been through an
  // update yet.
  auto queue = [&](auto write) {
    DeviceState s = touch.CopyState();
    write(s);
    Input().QueueStateEvent(touch, s);
  };
  queue([&](DeviceState& s) { EXPECT_EQ(touch.WriteBegin(s, 7, Vec2(10, 20)), 0); });
  queue([&](DeviceState& s) { EXPECT_EQ(touch.WriteBegin(s, 8, Vec2(30, 40)), 1); });
  Update();
  EXPECT_EQ(touch.Touch(0).touchId, 7);
  EXPECT_EQ(touch.Touch(0).phase, TouchPhase::Began);
  EXPECT_EQ(touch.Touch(1).position, Vec2(30, 40));
  EXPECT_TRUE(touch.Touch(1).InProgress());
  // With no new event a finger that has just begun becomes Stationary; Began lasts for one update.
  Update();
  EXPECT_EQ(touch.Touch(0).phase, TouchPhase::Stationary);
  queue([&](DeviceState& s) { touch.WriteMove(s, 7, Vec2(11, 21)); });
  queue([&](DeviceState& s) { touch.WriteEnd(s, 8, Vec2(30, 40)); });
  Update();
  EXPECT_EQ(touch.Touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(touch.Touch(0).position, Vec2(11, 21));
  EXPECT_EQ(touch.Touch(1).phase, TouchPhase::Ended);
  EXPECT_FALSE(touch.Touch(1).InProgress());
  // Ended also lasts for one update, after which the slot is free.
  Update();
  EXPECT_EQ(touch.Touch(1).phase, TouchPhase::None);
  // A new finger reuses the free slot.
  queue([&](DeviceState& s) { EXPECT_EQ(touch.WriteBegin(s, 9, Vec2(1, 1)), 1); });
  // Finger 42 never began, so the move finds no slot and returns -1.
  queue([&](DeviceState& s) { EXPECT_EQ(touch.WriteMove(s, 42, Vec2(1, 1)), -1); });
  Update();
  EXPECT_EQ(touch.Touches().size(), static_cast<size_t>(Touchscreen::kSlotCount));
  EXPECT_EQ(touch.Touches()[1].touchId, 9);
}

TEST_F(Devices, MouseMotionAndScrollLastOneUpdate) {
  DeviceState s = mouse->CopyState();
  // Slot() gives a control's index in the device state.
  s[mouse->Delta().Slot()] = Vec2(5, -3);
  s[mouse->Scroll().Slot()] = Vec2(0, 1);
  Input().QueueStateEvent(*mouse, s);
  Update();
  EXPECT_EQ(mouse->Delta().ReadVec2(), Vec2(5, -3));
  EXPECT_EQ(mouse->Scroll().ReadVec2(), Vec2(0, 1));
  // The next event builds on motion at rest, not on the last frame's.
  EXPECT_EQ(mouse->CopyState()[mouse->Delta().Slot()], Vec2(0.0f));
  // Nothing is queued here, so motion and scroll return to zero on their own.
  Update();
  EXPECT_EQ(mouse->Delta().ReadVec2(), Vec2(0.0f));
  EXPECT_EQ(mouse->Scroll().ReadVec2(), Vec2(0.0f));
}

TEST_F(Devices, WritingTheMouseStateIsSeenAtOnce) {
  InputActionMap map("Pointer");
  map.AddAction("Click", InputActionType::Button);
  InputBinding b;
  b.path = "<Mouse>/leftButton";
  b.action = "Click";
  map.AddBinding(b);
  map.Enable();
  Update();
  Input().WriteControl(mouse->Position(), Vec2(960, 540));
  Input().WriteControl(mouse->Delta(), Vec2(4, 0));
  // No update has run since the writes: WriteControl changes the live state and does not queue an
  // event.
  EXPECT_EQ(mouse->Position().ReadVec2(), Vec2(960, 540));
  EXPECT_EQ(mouse->Delta().ReadVec2(), Vec2(4, 0));
  // The copy is taken after the position was written, so writing the whole record back keeps that
  // position.
  DeviceState record = mouse->CopyState();
  record[mouse->LeftButton().Slot()] = Vec2(1, 0);
  Input().WriteState(*mouse, record);
  EXPECT_TRUE(mouse->LeftButton().IsPressed());
  // The action follows the direct write too, again without an update.
  EXPECT_TRUE(map.FindAction("Click")->IsPressed());
  EXPECT_EQ(mouse->Position().ReadVec2(), Vec2(960, 540));  // the rest of the record kept

  // Written from the after-update notification, as a virtual mouse does.
  Input().onAfterUpdate.Add(InputHandlerKey::Tagged(this, nullptr), [&] {
    Input().WriteControl(mouse->Position(), Vec2(100, 100));
  });
  Update();
  EXPECT_EQ(mouse->Position().ReadVec2(), Vec2(100, 100));
}

TEST_F(Devices, CursorCallsGoThroughThePlatform) {
  // A cast to a pointer gives null if another platform is in use, and the assertion then stops the
  // test before the pointer is used.
  auto* headless = dynamic_cast<HeadlessInputPlatform*>(&Input().Platform());
  ASSERT_NE(headless, nullptr);
  EXPECT_TRUE(Mouse::CursorVisible());
  Mouse::SetCursorVisible(false);
  EXPECT_FALSE(Mouse::CursorVisible());
  Mouse::WarpCursorPosition(Vec2(12, 34));
  EXPECT_EQ(headless->LastWarp(), Vec2(12, 34));
  EXPECT_EQ(headless->WarpCount(), 1);
  Mouse::SetWindowGrab(true);
  EXPECT_TRUE(headless->WindowGrab());
}

TEST_F(Devices, RumbleAndLightBar) {
  Gamepad& ds = Input().AddDevice<Gamepad>("Wireless Controller", GamepadKind::DualShock);
  EXPECT_TRUE(ds.IsDualShock());
  EXPECT_TRUE(ds.HasLightBar());
  EXPECT_FALSE(pad->IsDualShock());
  ds.SetLightBarColor(Vec4(0.11f, 0.1f, 1.0f, 1.0f));
  EXPECT_EQ(ds.LightBarColor(), Vec4(0.11f, 0.1f, 1.0f, 1.0f));
  ds.SetMotorSpeeds(0.25f, 2.0f);
  EXPECT_FLOAT_EQ(ds.LowMotorSpeed(), 0.25f);
  // The requested 2.0 is limited to full speed, while 0.25 is kept as it is.
  EXPECT_FLOAT_EQ(ds.HighMotorSpeed(), 1.0f);
  ds.ResetHaptics();
  EXPECT_FLOAT_EQ(ds.HighMotorSpeed(), 0.0f);
}

}  // namespace
}  // namespace engine::testing
