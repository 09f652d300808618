// The SDL pump turns SDL events into device states; no real device or window needed.
#include "engine/input/SdlInputPump.h"

#include "tests/engine/input/InputFixture.h"

namespace engine::testing {
namespace {

// Hands out instance ids as SDL would: the added event's index is not the id.
class FakeOpener : public GamepadOpener {
 public:
  // Does nothing: an opened pad carries a backend, but these tests look only at input.
  struct Backend : GamepadBackend {
    void SetMotorSpeeds(float, float) override {}
    bool HasLightBar() const override { return false; }
    void SetLightBarColor(Vec4) override {}
  };
  // Index 1 gives id 101, the name "Pad 1" and a DualSense; other indices give an Xbox pad, and 99
  // is refused.
  std::optional<Opened> Open(int deviceIndex) override {
    if (deviceIndex == 99) return std::nullopt;  // not a game controller
    Opened o;
    o.instanceId = 100 + deviceIndex;
    o.name = "Pad " + std::to_string(deviceIndex);
    o.kind = deviceIndex == 1 ? GamepadKind::DualSense : GamepadKind::Xbox;
    o.backend = std::make_unique<Backend>();
    return o;
  }
  // No reading is supplied, so pad values in these tests come from the events they send.
  std::optional<Reading> Read(int) override { return std::nullopt; }
};

class SdlPump : public ::testing::Test {
 public:
  void SetUp() override {
    InputSystem::Get().Reset();
    // The pump is made after the Reset because it adds its own devices to the input system.
    pump = std::make_unique<SdlInputPump>(std::make_unique<FakeOpener>());
    // This size turns window points into bottom-left coordinates and scales finger positions,
    // which SDL gives as fractions.
    pump->SetWindowSize(800, 600);
  }
  void TearDown() override {
    // The pump goes first, while the input system still holds its devices.
    pump.reset();
    InputSystem::Get().Reset();
  }
  void Send(SDL_Event e) { pump->HandleEvent(e); }
  void Update() { InputSystem::Get().Update(); }
  std::unique_ptr<SdlInputPump> pump;
};

SDL_Event Key(SDL_Scancode code, bool down, bool repeat = false) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // Only the scancode is filled in, so the key must be found by its place on the keyboard and not
  // by the character it types.
  e.key.keysym.scancode = code;
  e.key.repeat = repeat;
  return e;
}

TEST_F(SdlPump, KeysByScancode) {
  EXPECT_EQ(InputSystem::Get().CurrentKeyboard(), &pump->KeyboardDevice());
  Send(Key(SDL_SCANCODE_W, true));
  Send(Key(SDL_SCANCODE_LSHIFT, true));
  Update();
  EXPECT_TRUE(pump->KeyboardDevice()["w"].IsPressed());
  EXPECT_TRUE(pump->KeyboardDevice()["leftShift"].IsPressed());
  Send(Key(SDL_SCANCODE_W, false));
  // The release and the repeat arrive before one Update. If the repeat counted as a press, w would
  // end up down.
  Send(Key(SDL_SCANCODE_W, true, /*repeat=*/true));  // repeats are no presses
  Update();
  EXPECT_FALSE(pump->KeyboardDevice()["w"].IsPressed());
  EXPECT_TRUE(pump->KeyboardDevice()["leftShift"].IsPressed());
}

TEST_F(SdlPump, MouseInBottomLeftCoordinatesAndTouchEmulationIgnored) {
  Mouse& m = pump->MouseDevice();
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = 100;
  e.motion.y = 50;
  e.motion.xrel = 3;
  e.motion.yrel = 4;
  Send(e);
  Send(e);  // two motions in one frame add up
  SDL_Event b{};
  b.type = SDL_MOUSEBUTTONDOWN;
  b.button.button = SDL_BUTTON_LEFT;
  b.button.x = 100;
  b.button.y = 50;
  Send(b);
  Update();
  // SDL's y runs down from the top, so 50 becomes 600 - 50 = 550.
  EXPECT_EQ(m.Position().ReadVec2(), Vec2(100, 550));
  // Two motions of (3, 4) add up to (6, 8), and y changes sign with the flipped axis.
  EXPECT_EQ(m.Delta().ReadVec2(), Vec2(6, -8));
  EXPECT_TRUE(m.LeftButton().IsPressed());

  SDL_Event fake = b;
  fake.type = SDL_MOUSEBUTTONUP;
  // This release carries the id SDL gives to mouse events made from touches. It is dropped, so the
  // real press above still holds.
  fake.button.which = SDL_TOUCH_MOUSEID;
  Send(fake);
  Update();
  EXPECT_TRUE(m.LeftButton().IsPressed());
  // No motion came since the last update, so the delta is back at zero.
  EXPECT_EQ(m.Delta().ReadVec2(), Vec2(0.0f));
}

TEST_F(SdlPump, ControllersByDeviceIndexThenInstanceId) {
  SDL_Event add{};
  add.type = SDL_CONTROLLERDEVICEADDED;
  add.cdevice.which = 1;  // device index
  Send(add);
  Send(add);  // SDL may report a pad twice: opened once
  // The opener refuses this index, so no pad is added for it.
  add.cdevice.which = 99;
  Send(add);
  // Looked up by instance id: index 1 was opened as 100 + 1.
  Gamepad* pad = pump->GamepadByInstance(101);
  ASSERT_NE(pad, nullptr);
  EXPECT_EQ(pad->Name(), "Pad 1");
  EXPECT_TRUE(pad->IsDualShock());
  EXPECT_EQ(InputSystem::Get().CurrentGamepad(), pad);
  int pads = 0;
  // Counting by layout shows that the repeated event and the refused one added nothing.
  for (const auto& d : InputSystem::Get().Devices()) pads += d->Layout() == "Gamepad";
  EXPECT_EQ(pads, 1);

  SDL_Event axis{};
  axis.type = SDL_CONTROLLERAXISMOTION;
  axis.caxis.which = 101;  // instance id
  axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
  axis.caxis.value = -32768;  // SDL's y runs down: full up
  Send(axis);
  axis.caxis.axis = SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
  axis.caxis.value = 32767;
  Send(axis);
  SDL_Event button{};
  button.type = SDL_CONTROLLERBUTTONDOWN;
  button.cbutton.which = 101;
  button.cbutton.button = SDL_CONTROLLER_BUTTON_A;
  button.cbutton.state = SDL_PRESSED;
  Send(button);
  Update();
  // The lowest raw value has to read as exactly 1 upwards, with the sign flipped and x untouched.
  EXPECT_EQ(pad->LeftStick().ReadVec2(), Vec2(0.0f, 1.0f));
  EXPECT_FLOAT_EQ(pad->RightTrigger().ReadFloat(), 1.0f);
  EXPECT_TRUE((*pad)["buttonSouth"].IsPressed());

  SDL_Event removed{};
  removed.type = SDL_CONTROLLERDEVICEREMOVED;
  removed.cdevice.which = 101;
  Send(removed);
  // Removal acts as soon as the event is handled, with no Update in between.
  EXPECT_EQ(pump->GamepadByInstance(101), nullptr);
  EXPECT_EQ(InputSystem::Get().CurrentGamepad(), nullptr);
}

TEST_F(SdlPump, FingersBecomeTouchSlots) {
  SDL_Event f{};
  f.type = SDL_FINGERDOWN;
  f.tfinger.touchId = 5;
  f.tfinger.fingerId = 77;
  f.tfinger.x = 0.25f;
  f.tfinger.y = 0.25f;
  Send(f);
  Update();
  Touchscreen* touch = pump->TouchscreenDevice();
  // The pump may have no touchscreen, so the pointer is checked before use.
  ASSERT_NE(touch, nullptr);
  TouchSlot t = touch->Touch(0);
  EXPECT_EQ(t.phase, TouchPhase::Began);
  // A quarter of 800 is 200 across; a quarter of 600 down from the top is 450 up from the bottom.
  EXPECT_EQ(t.position, Vec2(200, 450));
  // The slot's id is kept to check that motion stays with the same touch. It need not equal SDL's
  // finger id.
  int id = t.touchId;
  f.type = SDL_FINGERMOTION;
  f.tfinger.x = 0.5f;
  Send(f);
  Update();
  EXPECT_EQ(touch->Touch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(touch->Touch(0).touchId, id);
  f.type = SDL_FINGERUP;
  Send(f);
  Update();
  EXPECT_EQ(touch->Touch(0).phase, TouchPhase::Ended);
  // A finger is never also a click.
  EXPECT_FALSE(pump->MouseDevice().LeftButton().IsPressed());
}

TEST_F(SdlPump, FocusFollowsTheWindow) {
  SDL_Event w{};
  w.type = SDL_WINDOWEVENT;
  w.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  EXPECT_FALSE(pump->HandleEvent(w));  // window events also go to the window system
  // Focus changes while the event is handled, without waiting for an Update.
  EXPECT_FALSE(InputSystem::Get().HasFocus());
  w.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
  pump->HandleEvent(w);
  EXPECT_TRUE(InputSystem::Get().HasFocus());
}

TEST_F(SdlPump, InitTurnsTouchMouseEmulationOffAndTakesMappings) {
  if (!pump->InitSdl()) GTEST_SKIP() << "SDL's controller subsystem is unavailable here";
  // With this hint at 0, SDL makes no mouse events from touches.
  EXPECT_STREQ(SDL_GetHint(SDL_HINT_TOUCH_MOUSE_EVENTS), "0");
  const std::string mapping =
      "03000000de2800000000000000000000,Test Pad,a:b0,b:b1,x:b2,y:b3,back:b6,start:b7,"
      "leftshoulder:b4,rightshoulder:b5,leftx:a0,lefty:a1,rightx:a3,righty:a4,"
      "lefttrigger:a2,righttrigger:a5,dpup:h0.1,dpdown:h0.4,dpleft:h0.8,dpright:h0.2,platform:Linux,";
  // The result counts mappings taken: the comment and the blank line add nothing to it.
  EXPECT_EQ(SdlInputPump::AddMappings("# comment\n\n" + mapping + "\n"), 1);
  EXPECT_EQ(SdlInputPump::AddMappings("not a mapping\n"), 0);
}

}  // namespace
}  // namespace engine::testing
