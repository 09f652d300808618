#include "game/input/FeetTouchJoystickSquare.h"

STRIDEON_COMPONENT(Varnholt::Strideon::Gameplay::Controls::FeetTouchJoystickSquare, "FeetTouchJoystickSquare");

namespace Varnholt::Strideon::Gameplay::Controls {

void FeetTouchJoystickSquare::BeginTouch() {
  touchActive = true;
  OnBegin.RaiseUnguarded();
}

void FeetTouchJoystickSquare::Drag(engine::Vec2 output) {
  Output = output;
  OnDrag.RaiseUnguarded(Output);
}

void FeetTouchJoystickSquare::EndTouch() {
  if (!touchActive) return;
  touchActive = false;
  Output = engine::Vec2(0.0f);
  OnEnd.RaiseUnguarded();
}

}  // namespace Varnholt::Strideon::Gameplay::Controls
