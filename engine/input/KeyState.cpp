#include "engine/input/KeyState.h"

#include "engine/input/InputSystem.h"

namespace engine {

namespace {
bool PressedIn(const InputControl& c, const DeviceState& state) {
  return c.MagnitudeFrom(state) >= InputControl::kDefaultPressPoint;
}
}  // namespace

bool KeyHeld(std::string_view path) {
  for (InputControl* c : InputSystem::Get().FindControls(path))
    if (c->IsPressed()) return true;
  return false;
}

bool KeyWentDown(std::string_view path) {
  for (InputControl* c : InputSystem::Get().FindControls(path))
    if (PressedIn(*c, c->Device().State()) && !PressedIn(*c, c->Device().PreviousState())) return true;
  return false;
}

bool KeyWentUp(std::string_view path) {
  for (InputControl* c : InputSystem::Get().FindControls(path))
    if (!PressedIn(*c, c->Device().State()) && PressedIn(*c, c->Device().PreviousState())) return true;
  return false;
}

}  // namespace engine
