// The virtual mouse driven by a pad that SDL itself reports: a virtual joystick mapped
// by a line of the controller database, opened by the input pump as a gamepad.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "engine/platform/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "game/input/GamepadMouse.h"
#include "game/input/InputControllers.h"
#include "tests/support/SdlVirtualPad.h"

namespace Varnholt::Strideon::Gameplay::Controls {
namespace {

class GamepadMouseSdl : public engine::test::SdlVirtualPadFixture {
 protected:
  void SetUp() override {
    SdlVirtualPadFixture::SetUp();
    if (IsSkipped()) return;
    engine::InputSystem::Get().SetTimeSource([this] { return now; });
    InputControllers::Reset();
    engine::Screen::SetHeadlessSize(1280, 720);
  }
  void TearDown() override {
    InputControllers::Reset();
    engine::Screen::Reset();
    SdlVirtualPadFixture::TearDown();
  }
  void Step(double dt = 0.02) {
    now += dt;
    Pump();
  }
  double now = 0;
};

TEST_F(GamepadMouseSdl, ThePadsStickMovesTheCursorAndItsSouthButtonClicks) {
  SDL_Joystick* j = Attach(0x2345, 0x6789, "Mapped virtual pad");
  ASSERT_NE(j, nullptr) << SDL_GetError();
  char guid[64];
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(0), guid, sizeof guid);
  // The controller database's line for it, read through the pump's mapping file.
  const std::string file = (TempDir() / "gamecontrollerdb.txt").string();
  std::ofstream(file) << guid << ",Mapped virtual pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
  pump = std::make_unique<engine::SdlInputPump>();
  ASSERT_TRUE(pump->InitSdl(file));
  Step();
  ASSERT_EQ(Pads().size(), 1u) << "opened as a gamepad";

  engine::Mouse& mouse = engine::InputSystem::Get().AddDevice<engine::Mouse>();
  engine::GameObject::Create("EventSystem")->AddComponent<engine::ui::EventSystem>();
  engine::ui::RectTransform& canvas = engine::ui::RectTransform::Create("Canvas");
  canvas.GetGameObject().AddComponent<engine::ui::Canvas>();
  canvas.SetSizeDelta({1280, 720});
  canvas.SetPosition({640, 360, 0});
  engine::ui::RectTransform& rt = engine::ui::RectTransform::Create("Button", &canvas);
  rt.SetSizeDelta({200, 100});
  rt.SetPosition({1000, 360, 0});
  rt.GetGameObject().AddComponent<engine::ui::Image>();
  int clicks = 0;
  rt.GetGameObject().AddComponent<engine::ui::Button>()->OnClick.AddListener(engine::HandlerKey::Tagged(this, nullptr),
                                                                             [&] { ++clicks; });
  engine::GameObject::Create("GamepadMouse")->AddComponent<GamepadMouse>();
  Step();
  EXPECT_EQ(mouse.Position().ReadVec2(), engine::Vec2(640, 360));

  // Full right: 10 x 720 px a second; 0.05 s gives 360 px, onto the button.
  SDL_JoystickSetVirtualAxis(j, 0, 32767);
  Step(0.05);
  SDL_JoystickSetVirtualAxis(j, 0, 0);
  Step(0.02);
  EXPECT_NEAR(mouse.Position().ReadVec2().x, 1000, 20);
  EXPECT_NEAR(mouse.Position().ReadVec2().y, 360, 1);
  SDL_JoystickSetVirtualButton(j, 0, SDL_PRESSED);
  Step();
  EXPECT_TRUE(mouse.LeftButton().IsPressed());
  SDL_JoystickSetVirtualButton(j, 0, SDL_RELEASED);
  Step();
  EXPECT_EQ(clicks, 1);

  // Unplugged: the pad goes and the cursor stays where it was.
  const engine::Vec2 at = mouse.Position().ReadVec2();
  SDL_JoystickDetachVirtual(0);
  Step();
  EXPECT_TRUE(Pads().empty());
  Step(0.5);
  EXPECT_EQ(mouse.Position().ReadVec2(), at);
}

}  // namespace
}  // namespace Varnholt::Strideon::Gameplay::Controls
