#pragma once
// Game controllers through SDL itself: virtual joysticks (SDL_JoystickAttachVirtualEx)
// that SDL maps as it would real pads, read through a pump's real opener and poll. The
// input system is fresh; tests skip where SDL has no joystick support.
#include <gtest/gtest.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/input/Input.h"
#include "engine/input/SdlInputPump.h"
#include "tests/support/EngineFixture.h"

namespace engine::test {

class SdlVirtualPadFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    InputSystem::Get().Reset();
    if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) != 0) GTEST_SKIP() << "SDL's joysticks are unavailable: " << SDL_GetError();
    joysticksUp_ = true;
  }
  void TearDown() override {
    pump.reset();
    for (SDL_Joystick* j : handles_) SDL_JoystickClose(j);
    for (int i = SDL_NumJoysticks() - 1; i >= 0; --i)
      if (SDL_JoystickIsVirtual(i)) SDL_JoystickDetachVirtual(i);
    SDL_ResetHint(SDL_HINT_GAMECONTROLLERCONFIG_FILE);
    if (joysticksUp_) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
    InputSystem::Get().Reset();
    EngineFixture::TearDown();
  }

  // Attaches a pad of 6 axes, 11 buttons and a hat (an Xbox 360 pad's layout) and opens
  // a handle to move its controls; returns the handle.
  SDL_Joystick* Attach(Uint16 vendor, Uint16 product, const char* name) {
    SDL_VirtualJoystickDesc d{};
    d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    d.type = SDL_JOYSTICK_TYPE_UNKNOWN;  // what it is, SDL finds out from the ids
    d.naxes = 6;
    d.nbuttons = 11;
    d.nhats = 1;
    d.vendor_id = vendor;
    d.product_id = product;
    d.name = name;
    int index = SDL_JoystickAttachVirtualEx(&d);
    if (index < 0) return nullptr;
    SDL_Joystick* j = SDL_JoystickOpen(index);
    if (j) handles_.push_back(j);
    return j;
  }
  // SDL's queue through the pump, then the input update of a frame.
  void Pump() {
    pump->Poll();
    InputSystem::Get().Update();
  }
  std::vector<Gamepad*> Pads() const {
    std::vector<Gamepad*> out;
    for (auto& d : InputSystem::Get().Devices())
      if (auto* g = dynamic_cast<Gamepad*>(d.get())) out.push_back(g);
    return out;
  }

  std::unique_ptr<SdlInputPump> pump;

 private:
  bool joysticksUp_ = false;
  std::vector<SDL_Joystick*> handles_;
};

}  // namespace engine::test
