#pragma once
// A test of whole headless runs of the game: the engine fixture, with the input system and
// the game's input controllers fresh before each test and cleared after it (a run leaves
// devices, controllers and the clock's state behind).
#include "engine/input/Input.h"
#include "game/core/Clock.h"
#include "game/input/InputControllers.h"
#include "tests/support/EngineFixture.h"

namespace engine::test {

class RunFixture : public EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    engine::InputSystem::Get().Reset();
    Varnholt::Strideon::Gameplay::Controls::InputControllers::Reset();
  }
  void TearDown() override {
    engine::InputSystem::Get().Reset();
    Varnholt::Strideon::Gameplay::Controls::InputControllers::Reset();
    Varnholt::Strideon::Systems::Clock::ResetForTests();
    EngineFixture::TearDown();
  }
};

}  // namespace engine::test
