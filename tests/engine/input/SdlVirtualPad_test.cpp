// Game controllers through SDL itself: virtual joysticks (SDL_JoystickAttachVirtualEx)
// that SDL maps as it would real pads, read through the pump's real opener and poll.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/SdlInputPump.h"
#include "tests/support/SdlVirtualPad.h"

namespace engine {
namespace {

using SdlVirtualPad = test::SdlVirtualPadFixture;

// An Xbox 360 pad's ids: SDL's own database maps it. Plugged in while the game runs, its
// sticks, triggers, buttons and hat reach the pad's controls; unplugged, the pad goes.
TEST_F(SdlVirtualPad, AnXboxPadHotPluggedReachesEveryKindOfControl) {
  pump = std::make_unique<SdlInputPump>();
  ASSERT_TRUE(pump->InitSdl());
  Pump();
  ASSERT_TRUE(Pads().empty());

  SDL_Joystick* j = Attach(0x045e, 0x028e, "Virtual Xbox 360 pad");
  ASSERT_NE(j, nullptr) << SDL_GetError();
  // Triggers rest at the low end of their axis.
  SDL_JoystickSetVirtualAxis(j, 2, -32768);
  SDL_JoystickSetVirtualAxis(j, 5, -32768);
  Pump();
  ASSERT_EQ(Pads().size(), 1u);
  Gamepad& pad = *Pads()[0];
  EXPECT_EQ(pad.Kind(), GamepadKind::Xbox);

  struct Axis {
    int axis;
    Sint16 value;
    const char* control;
    Vec2 expected;
  } axes[] = {
      {0, 32767, "leftStick", {1, 0}},     {1, -32768, "leftStick", {1, 1}},   // SDL's y is down
      {3, -32768, "rightStick", {-1, 0}},  {4, 32767, "rightStick", {-1, -1}},
      {2, 32767, "leftTrigger", {1, 0}},   {5, 32767, "rightTrigger", {1, 0}},
  };
  for (const Axis& a : axes) {
    SCOPED_TRACE(std::string(a.control) + " axis " + std::to_string(a.axis));
    SDL_JoystickSetVirtualAxis(j, a.axis, a.value);
    Pump();
    Vec2 v = pad[a.control].ReadVec2();
    // The sticks' radial dead zone scales a full diagonal to unit length.
    Vec2 want = glm::length(a.expected) > 1.01f ? glm::normalize(a.expected) : a.expected;
    EXPECT_NEAR(v.x, want.x, 0.02f);
    EXPECT_NEAR(v.y, want.y, 0.02f);
  }

  struct Button {
    int button;  // -1: the hat, pushed up
    const char* control;
  } buttons[] = {{0, "buttonSouth"}, {1, "buttonEast"}, {2, "buttonWest"}, {3, "buttonNorth"},
                 {4, "leftShoulder"}, {5, "rightShoulder"}, {6, "select"}, {7, "start"},
                 {9, "leftStickPress"}, {10, "rightStickPress"}, {-1, "dpad/up"}};
  for (const Button& b : buttons) {
    SCOPED_TRACE(b.control);
    auto set = [&](bool down) {
      if (b.button < 0) SDL_JoystickSetVirtualHat(j, 0, down ? SDL_HAT_UP : SDL_HAT_CENTERED);
      else SDL_JoystickSetVirtualButton(j, b.button, down ? SDL_PRESSED : SDL_RELEASED);
      Pump();
    };
    set(true);
    EXPECT_TRUE(pad[b.control].IsPressed());
    set(false);
    EXPECT_FALSE(pad[b.control].IsPressed());
  }

  SDL_JoystickDetachVirtual(0);
  Pump();
  EXPECT_TRUE(Pads().empty());
}

// A pad SDL does not know, plugged in before the start with a button held and a stick
// pushed, mapped only by the game's own mapping file: opened at the start with the state
// it has then; a remapping of it reads that state again.
TEST_F(SdlVirtualPad, APadMappedByTheGamesFileIsOpenedWithItsStateAndRemapped) {
  SDL_Joystick* j = Attach(0x1234, 0x5678, "Homemade pad");
  ASSERT_NE(j, nullptr) << SDL_GetError();
  ASSERT_FALSE(SDL_IsGameController(0));  // nothing maps it yet
  SDL_JoystickSetVirtualButton(j, 0, SDL_PRESSED);
  SDL_JoystickSetVirtualAxis(j, 0, 32767);
  SDL_JoystickUpdate();

  char guid[64];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(0), guid, sizeof guid);
  const std::string layout = ",Homemade pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,";
  std::string file = (TempDir() / "gamecontrollerdb.txt").string();
  std::ofstream(file) << "# the game's own mappings\n"
                      << guid << layout << "platform:Linux,\n"
                      << "03000000aaaa0000bbbb000000000000,Nowhere pad,a:b0,\n";
  LogCapture log;
  pump = std::make_unique<SdlInputPump>();
  ASSERT_TRUE(pump->InitSdl(file));
  EXPECT_TRUE(log.Contains(file + ":3: controller mapping without a 'platform:' field")) << "no warning";
  EXPECT_FALSE(log.Contains(file + ":2:"));

  Pump();
  ASSERT_EQ(Pads().size(), 1u);
  Gamepad& pad = *Pads()[0];
  EXPECT_TRUE(pad["buttonSouth"].IsPressed());  // held since before it was opened
  EXPECT_NEAR(pad.LeftStick().ReadVec2().x, 1.0f, 0.02f);
  EXPECT_FALSE(pad["buttonEast"].IsPressed());

  // The same buttons the other way round: the held button is now the east one.
  ASSERT_EQ(SdlInputPump::AddMappings(std::string(guid) + ",Homemade pad,a:b1,b:b0,x:b2,y:b3,leftx:a0,lefty:a1,"),
            1);
  Pump();
  EXPECT_TRUE(pad["buttonEast"].IsPressed());
  EXPECT_FALSE(pad["buttonSouth"].IsPressed());
}

}  // namespace
}  // namespace engine
