#include "engine/input/KeyState.h"

#include "engine/core/ScratchVectors.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {
bool PressedIn(const InputControl& c, const DeviceState& state) {
  return c.MagnitudeFrom(state) >= InputControl::kDefaultPressPoint;
}

// Whether any control the path names passes `test`; polled every frame, so the
// list of controls is a scratch one.
template <class Test>
bool Any(std::string_view path, Test test) {
  static ScratchVectors<InputControl*> pool;
  ScratchVectors<InputControl*>::Loan controls(pool);
  InputSystem::Get().FindControls(path, *controls);
  for (InputControl* c : *controls)
    if (test(*c)) return true;
  return false;
}
}  // namespace

bool KeyHeld(std::string_view path) {
  return Any(path, [](const InputControl& c) { return c.IsPressed(); });
}

bool KeyWentDown(std::string_view path) {
  return Any(path, [](const InputControl& c) {
    return PressedIn(c, c.Device().State()) && !PressedIn(c, c.Device().PreviousState());
  });
}

bool KeyWentUp(std::string_view path) {
  return Any(path, [](const InputControl& c) {
    return !PressedIn(c, c.Device().State()) && PressedIn(c, c.Device().PreviousState());
  });
}

}  // namespace engine
